// Build tool: the app's icon, the doll's face put together from the art's own slot pictures, so
// a redrawn doll gives a new icon without anyone touching it.
//
//   make-icon ART_FILE LOOK_FILE OUT.svg [SIZE=OUT.png|SIZE=OUT.bmp ...]
//
// The SVG keeps the art's vector drawing with the tints baked into plain colours (icon viewers
// differ in the filters they know; every one draws a plain fill). The PNGs are that SVG drawn
// by librsvg at SIZE x SIZE pixels; a BMP is the same for the window, which SDL loads itself.
#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/svg_picture.h"

namespace {

constexpr double kSide = 256;       // the SVG's own size, as icon themes expect
constexpr double kTileInset = 8;    // room for the tile's outline and a little air
constexpr double kTileRadius = 48;
constexpr double kFrameMargin = 0.11;  // of the square, around the framed ink

// Carries the whole message for the user: main catches it, prints it and exits with 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Factors for red, green and blue. readLook fills them with values from 0 to 1, so a tint darkens
// a colour or leaves it, but does not lighten it.
struct Tint {
  double mul[3] = {1, 1, 1};
};

struct SlotLook {
  int variant = 1;
  Tint tint;
};

// The slots are all that is drawn; the frame names those among them whose ink decides the crop.
// The tile colours stay as text because they go into the SVG as written.
struct Look {
  std::map<std::string, SlotLook> slots;
  std::vector<std::string> frame;
  std::string tileTop = "#ffffff", tileBottom = "#ffffff", tileEdge = "#cccccc";
};

// Accepts the six-digit form only and leaves rgb alone on failure. "#ff8000" gives 255, 128, 0.
bool parseHex(const std::string& s, int rgb[3]) {
  static const std::regex hex("#([0-9a-fA-F]{6})");
  std::smatch m;
  if (!std::regex_match(s, m, hex)) return false;
  auto v = static_cast<unsigned>(std::stoul(m[1].str(), nullptr, 16));
  rgb[0] = (v >> 16) & 255, rgb[1] = (v >> 8) & 255, rgb[2] = v & 255;
  return true;
}

// The first word of a line decides its kind, so a slot cannot be called "frame" or "tile". A later
// frame or tile line replaces an earlier one, while a repeated slot is an error.
Look readLook(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw Failure("cannot read " + file);
  Look look;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // A # opens a comment only as the first character after spaces and tabs; further along the
    // line it begins a colour.
    if (auto hash = line.find('#'); hash != std::string::npos && line.find_first_not_of(" \t") == hash)
      continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) { return Failure(file + ":" + std::to_string(n) + ": " + why); };
    int rgb[3];
    if (w[0] == "frame") {
      if (w.size() < 2) throw bad("frame needs at least one slot");
      look.frame.assign(w.begin() + 1, w.end());
    } else if (w[0] == "tile") {
      // Here rgb only serves to check the three words; its values are not used.
      if (w.size() != 4 || !parseHex(w[1], rgb) || !parseHex(w[2], rgb) || !parseHex(w[3], rgb))
        throw bad("tile needs three colours #rrggbb: top, bottom, outline");
      look.tileTop = w[1], look.tileBottom = w[2], look.tileEdge = w[3];
    } else {
      SlotLook s;
      char* end = nullptr;
      // Text without leading digits converts to 0 and fails the test for 1, and *end catches
      // anything left after the digits, so "2x" is refused too.
      if (w.size() < 2 || (s.variant = static_cast<int>(std::strtol(w[1].c_str(), &end, 10))) < 1 || *end)
        throw bad("expected SLOT VARIANT [#rrggbb], the variant a whole number from 1");
      if (w.size() > 3) throw bad("too many words for a slot");
      if (w.size() == 3) {
        if (!parseHex(w[2], rgb)) throw bad("'" + w[2] + "' is not a colour #rrggbb");
        for (int c = 0; c < 3; ++c) s.tint.mul[c] = rgb[c] / 255.0;
      }
      // emplace keeps the entry already there and reports false, which is how a duplicate shows.
      if (!look.slots.emplace(w[0], s).second) throw bad("slot " + w[0] + " is listed twice");
    }
  }
  if (look.frame.empty()) throw Failure(file + ": no frame line");
  return look;
}

// Every plain colour in an attribute value, multiplied. "url(#id)" is a reference, not a colour.
std::string tinted(const std::string& value, const Tint& t) {
  // The first group takes the character before the #, which must not be an opening bracket; it is
  // put back below. The closing \b stops the three-digit form from matching the start of a longer
  // run.
  static const std::regex colour("(^|[^(])#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\\b");
  std::string out;
  auto last = value.cbegin();
  for (std::sregex_iterator it(value.begin(), value.end(), colour), e; it != e; ++it) {
    const std::smatch& m = *it;
    out.append(last, m[0].first);
    out += m[1].str();
    std::string h = m[2].str();
    // The short form doubles each digit: "f80" becomes "ff8800".
    if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
    auto v = static_cast<unsigned>(std::stoul(h, nullptr, 16));
    char buf[8];
    int c[3] = {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
    // With a factor of 0.5, c8 (200) becomes 100, written 64. The clamp keeps each channel to two
    // digits, so the # and six digits with their end mark just fill buf.
    for (int k = 0; k < 3; ++k) c[k] = std::clamp(static_cast<int>(std::lround(c[k] * t.mul[k])), 0, 255);
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c[0], c[1], c[2]);
    out += buf;
    last = m[0].second;
  }
  out.append(last, value.cend());
  return out;
}

// A style value holds whole declarations, such as "fill:#fff;stroke:#000", which is why tinted
// searches within the text instead of expecting one colour.
bool isColourAttribute(const std::string& name) {
  static const std::set<std::string> names{"fill", "stroke", "stop-color", "flood-color",
                                           "lighting-color", "color", "style"};
  return names.count(name) > 0;
}

// Pictures of one document may share ids with the next; each gets its own prefix.
std::string prefixedReferences(const std::string& value, const std::string& prefix) {
  static const std::regex url("url\\(\\s*#");
  // The prefix becomes part of a replacement format, where a $ would have a special meaning; the
  // prefixes made in makeSvg look like "p0-".
  return std::regex_replace(value, url, "url(#" + prefix);
}

// The art's own attributes mean nothing to an icon viewer: `dollPrefix` ones are dropped.
void rewrite(pugi::xml_node n, const std::string& prefix, const Tint& tint, const std::string& dollPrefix) {
  for (pugi::xml_attribute a = n.first_attribute(), next; a; a = next) {
    // Fetched before the attribute may be removed, since a removed one can no longer lead to its
    // successor.
    next = a.next_attribute();
    std::string name = a.name(), v = a.value();
    if (!dollPrefix.empty() && name.rfind(dollPrefix, 0) == 0) {
      n.remove_attribute(a);
      continue;
    }
    // Ids and the references to them must change alike, or gradients and clips would lose their
    // targets. With the prefix "p2-", the id "a" becomes "p2-a" and "#a" becomes "#p2-a". An href
    // that does not start with # is not treated as a local link.
    if (name == "id") v = prefix + v;
    else if ((name == "href" || name == "xlink:href") && !v.empty() && v[0] == '#') v = "#" + prefix + v.substr(1);
    else v = prefixedReferences(v, prefix);
    if (isColourAttribute(name)) v = tinted(v, tint);
    a.set_value(v.c_str());
  }
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_element) rewrite(c, prefix, tint, dollPrefix);
}

// One picture to draw, with everything needed to place and colour it. The picture belongs to the
// art library, which must outlive the piece.
struct Piece {
  const art::SvgPicture* picture;
  engine::Placement placement;  // in the slot container's units
  Tint tint;
};

// What a node shows on `page` of its own: its picture, then its children on that page, each
// with the pages and visibility it starts with.
void collect(const engine::NodeDef& def, int page, const engine::Placement& at, const Tint& tint,
             std::vector<Piece>& out) {
  // A child's picture goes in before those of its own children, and siblings keep their order. SVG
  // paints later elements over earlier ones, so this order is the stacking.
  for (const engine::NodeDef& c : def.children) {
    if (!c.onPage(page) || !c.visible) continue;
    engine::Placement p = c.placement.then(at);
    // The cast gives null for a child without a picture as well as for another kind of picture;
    // its children are still visited.
    if (auto* svg = dynamic_cast<const art::SvgPicture*>(c.picture.get())) out.push_back({svg, p, tint});
    collect(c, 1, p, tint, out);
  }
}

engine::Rect inkOf(const std::vector<Piece>& pieces) {
  engine::Rect r;
  for (const Piece& p : pieces) r = r.united(p.placement.apply(p.picture->bounds()));
  return r;
}

// Four significant digits, so 1234.56 becomes "1235". Tiny remainders of arithmetic are written as
// a plain 0.
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", std::abs(v) < 1e-9 ? 0.0 : v);
  return buf;
}

// Checks the look against the art, gathers the pieces of the chosen variants, crops a square
// around the framed ones, and then copies each piece's XML into one document, with definitions and
// drawing collected separately.
std::string makeSvg(const art::ArtLibrary& art, const Look& look) {
  const engine::NodeDef* doll = art.find("Character");
  if (!doll) throw Failure(art.fileName() + ": no node Character");
  // The loop below walks the art's slots and would silently pass over a misspelt name in the look.
  for (const auto& [name, _] : look.slots)
    if (!doll->child(name)) throw Failure(art.fileName() + ": Character has no slot " + name);

  std::vector<Piece> pieces, framed;
  // Walks the doll's children rather than the look's map, which is sorted by name, so the doll's
  // own stacking is kept.
  for (const engine::NodeDef& slot : doll->children) {
    auto it = look.slots.find(slot.name);
    if (it == look.slots.end()) continue;
    // As the slots do: a variant beyond the art's last shows the last.
    int page = std::min(it->second.variant, slot.pageCount);
    std::vector<Piece> own;
    collect(slot, page, slot.placement, it->second.tint, own);
    // Framed pieces are copied only for measuring. The other slots are still drawn, and cut off
    // where they leave the tile.
    if (std::find(look.frame.begin(), look.frame.end(), slot.name) != look.frame.end())
      framed.insert(framed.end(), own.begin(), own.end());
    pieces.insert(pieces.end(), own.begin(), own.end());
  }
  for (const std::string& name : look.frame)
    if (!look.slots.count(name)) throw Failure("frame slot " + name + " is not among the slots drawn");
  engine::Rect ink = inkOf(framed);
  // An empty frame would make the side 0, and the scale below divides by it.
  if (ink.empty()) throw Failure("the framed slots draw nothing");

  // Ink 200 wide and 100 high gives a side of 200 * 1.22 = 244, centred on the ink. The tile is
  // 256 - 16 = 240 wide, so the scale is about 0.98.
  double side = std::max(ink.w, ink.h) * (1 + 2 * kFrameMargin);
  double cx = ink.x + ink.w / 2, cy = ink.y + ink.h / 2;
  engine::Rect square{cx - side / 2, cy - side / 2, side, side};
  double tile = kSide - 2 * kTileInset, s = tile / side;

  std::ostringstream defs, body;
  std::set<std::string> namespaces;
  int index = 0;
  for (const Piece& p : pieces) {
    engine::Rect box = p.placement.apply(p.picture->bounds());
    if (box.right() <= square.x || box.x >= square.right() || box.bottom() <= square.y || box.y >= square.bottom())
      continue;  // wholly outside the tile
    // Parsed afresh for each piece because rewrite changes the tree, and the same picture may
    // appear again with another prefix or tint.
    pugi::xml_document doc;
    if (!doc.load_string(p.picture->document().c_str()))
      throw Failure(p.picture->file() + ":" + std::to_string(p.picture->line()) + ": picture is not XML");
    pugi::xml_node root = doc.document_element();
    std::string dollPrefix;
    for (pugi::xml_attribute a = root.first_attribute(), next; a; a = next) {
      next = a.next_attribute();
      std::string name = a.name();
      if (name.rfind("xmlns", 0) != 0) continue;
      // Finds the prefix that the art bound to its own namespace: "xmlns:doll" gives "doll:", as 6
      // is the length of "xmlns:". The declaration goes along with the attributes that use it.
      if (std::string(a.value()) == "urn:dollmaker:art") {
        if (name.size() > 6) dollPrefix = name.substr(6) + ":";
        root.remove_attribute(a);
      } else {
        // Only the root's children are copied, so its other declarations move to the outer svg
        // element; the set writes equal ones once.
        namespaces.insert(name + "=\"" + a.value() + "\"");
      }
    }
    std::string prefix = "p" + std::to_string(index++) + "-";
    // Has to follow the loop above, which finds dollPrefix, and come before the printing below.
    rewrite(root, prefix, p.tint, dollPrefix);
    body << "<g transform=\"matrix(" << number(p.placement.scaleX) << " 0 0 " << number(p.placement.scaleY)
         << " " << number(p.placement.x) << " " << number(p.placement.y) << ")\">";
    for (pugi::xml_node c : root.children()) {
      bool isDefs = std::string(c.name()) == "defs";
      // Content of a top-level defs joins the shared one, where the prefixes keep ids apart. For
      // other elements the range is empty and the loop does nothing.
      for (pugi::xml_node d : isDefs ? c.children() : pugi::xml_node().children()) d.print(defs, "", pugi::format_raw);
      if (!isDefs) c.print(body, "", pugi::format_raw);
    }
    body << "</g>";
  }

  std::ostringstream svg;
  // The layers are the tile's fill, the doll clipped to the same rounded shape, then the outline,
  // last so that it covers the cut edge. The doll's matrix sends the left side of the square to 8
  // and its right side to 248. The 6-wide stroke reaches 3 beyond the tile, which leaves 5 free.
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!-- Made by make-icon from the art's slot pictures; edit the art or tools/icon/face.look. -->\n"
      << "<svg width=\"" << kSide << "\" height=\"" << kSide << "\" viewBox=\"0 0 " << kSide << " " << kSide << "\"";
  for (const std::string& ns : namespaces) svg << " " << ns;
  if (!namespaces.count("xmlns=\"http://www.w3.org/2000/svg\"")) svg << " xmlns=\"http://www.w3.org/2000/svg\"";
  svg << ">\n<defs>"
      << "<linearGradient id=\"icon-tile-fill\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\""
      << look.tileTop << "\"/><stop offset=\"1\" stop-color=\"" << look.tileBottom << "\"/></linearGradient>"
      << "<clipPath id=\"icon-tile\"><rect x=\"" << kTileInset << "\" y=\"" << kTileInset << "\" width=\"" << tile
      << "\" height=\"" << tile << "\" rx=\"" << kTileRadius << "\"/></clipPath>" << defs.str() << "</defs>\n"
      << "<rect x=\"" << kTileInset << "\" y=\"" << kTileInset << "\" width=\"" << tile << "\" height=\"" << tile
      << "\" rx=\"" << kTileRadius << "\" fill=\"url(#icon-tile-fill)\"/>\n"
      << "<g clip-path=\"url(#icon-tile)\"><g transform=\"matrix(" << number(s) << " 0 0 " << number(s) << " "
      << number(kTileInset - square.x * s) << " " << number(kTileInset - square.y * s) << ")\">" << body.str()
      << "</g></g>\n"
      << "<rect x=\"" << kTileInset << "\" y=\"" << kTileInset << "\" width=\"" << tile << "\" height=\"" << tile
      << "\" rx=\"" << kTileRadius << "\" fill=\"none\" stroke=\"" << look.tileEdge << "\" stroke-width=\"6\"/>\n"
      << "</svg>\n";
  return svg.str();
}

// The SVG drawn at size x size, premultiplied ARGB32; the caller destroys it.
cairo_surface_t* draw(const std::string& svg, int size) {
  GError* error = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!h) {
    std::string m = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw Failure("librsvg cannot read the icon: " + m);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(size), double(size)};
  bool drawn = rsvg_handle_render_document(h, cr, &viewport, &error);
  // The text is copied before the error is freed. The check of drawn waits until the context and
  // handle are released, so a failure leaks neither.
  std::string m = error ? error->message : "";
  if (error) g_error_free(error);
  cairo_destroy(cr);
  g_object_unref(h);
  // Pending drawing must reach the memory before writeBmp reads the pixels directly.
  cairo_surface_flush(surface);
  if (!drawn) {
    cairo_surface_destroy(surface);
    throw Failure("librsvg cannot draw the icon: " + m);
  }
  return surface;
}

void writePng(cairo_surface_t* surface, const std::string& file) {
  if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS)
    throw Failure("cannot write " + file);
}

// SDL wants straight alpha.
void writeBmp(cairo_surface_t* surface, const std::string& file) {
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) throw Failure(std::string("cannot make a bitmap: ") + SDL_GetError());
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by each surface's own stride and pitch, which may be larger than the width
    // times 4.
    auto* src = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(out->pixels) + std::size_t(y) * out->pitch);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = src[x], a = p >> 24;
      // Undoes the multiplication by alpha, rounded to nearest: a stored 64 at alpha 128 gives (64
      // * 255 + 64) / 128 = 128. Clear pixels become 0, which avoids a division by zero.
      auto un = [&](int shift) { return a ? std::min<std::uint32_t>(255, (((p >> shift) & 255) * 255 + a / 2) / a) : 0; };
      dst[x] = a << 24 | un(16) << 16 | un(8) << 8 | un(0);
    }
  }
  int rc = SDL_SaveBMP(out, file.c_str());
  SDL_FreeSurface(out);
  if (rc != 0) throw Failure("cannot write " + file + ": " + SDL_GetError());
}

}  // namespace

// Builds the SVG once and draws each bitmap from that same text. Outputs are written in argument
// order, so those before a failing one remain. The exit code is 2 for too few arguments and 1 for
// any failure reported by exception.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make-icon ART_FILE LOOK_FILE OUT.svg [SIZE=OUT.png ...]\n");
    return 2;
  }
  try {
    auto art = art::ArtLibrary::load(argv[1]);
    std::string svg = makeSvg(*art, readLook(argv[2]));
    if (!(std::ofstream(argv[3], std::ios::binary) << svg)) throw Failure(std::string("cannot write ") + argv[3]);
    for (int i = 4; i < argc; ++i) {
      std::string a = argv[i];
      auto eq = a.find('=');
      // A missing = and a size that is not a number both end as 0, which the range check below
      // refuses. "48=icon.png" gives 48 and "icon.png".
      int size = eq == std::string::npos ? 0 : std::atoi(a.substr(0, eq).c_str());
      std::string file = eq == std::string::npos ? "" : a.substr(eq + 1);
      bool bmp = file.size() > 4 && file.substr(file.size() - 4) == ".bmp";
      bool png = file.size() > 4 && file.substr(file.size() - 4) == ".png";
      if (size < 16 || size > 1024 || !(bmp || png))
        throw Failure("'" + a + "' is not SIZE=FILE.png or SIZE=FILE.bmp with SIZE 16 to 1024");
      cairo_surface_t* surface = draw(svg, size);
      // The surface is a plain pointer that nothing frees on its own, so it is destroyed here
      // before the exception goes on to the outer handler.
      try {
        bmp ? writeBmp(surface, file) : writePng(surface, file);
      } catch (...) {
        cairo_surface_destroy(surface);
        throw;
      }
      cairo_surface_destroy(surface);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-icon: %s\n", e.what());
    return 1;
  }
  return 0;
}

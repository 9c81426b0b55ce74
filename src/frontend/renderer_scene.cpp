/*
 * Builds small SVG documents for text blocks and rounded frames, and passes captures, cut-outs and
 * doll exports on to the rendering code. The two SVG builders use nothing of the renderer: they
 * format colours and numbers into a string and hand it to art::SvgPicture. A capture asks the
 * scene-root callback anew each time, so it follows a root that changes or is absent.
 */
#include "frontend/renderer_scene.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "art/svg_picture.h"
#include "frontend/band_png.h"
#include "platform/text_safety.h"

namespace frontend {
namespace {

std::string xmlEscaped(std::string_view text) {
  std::string out;
  for (char c : platform::validUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // The cast matters where char is signed: the bytes of a multi-byte UTF-8 letter are negative
      // there and would each turn into a question mark.
      default:
        // Control bytes have no place in an SVG text; a folder's name may hold them.
        if (static_cast<unsigned char>(c) < 0x20)
          out += "?";
        else
          out += c;
    }
  }
  return out;
}

// Numbers in the C form whatever the locale.
std::string num(double v) {
  // Two decimals, so an alpha of 128 (128 / 255 = 0.50196) is written as 0.50. to_chars adds no
  // terminator, hence the string is cut at r.ptr.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

}  // namespace

// An SVG document of <text> lines, drawn by the same path as the art's pictures. The font is
// the art's own rounded one (the package depends on it), DejaVu Sans for letters it lacks.
std::shared_ptr<const engine::Picture> RendererScene::textPicture(const Text& text) {
  // Room for the #, six digits and the terminator; the mask drops the top byte, which would
  // otherwise make eight digits and be cut off.
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(text.rgb & 0xFFFFFF));
  std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
  const double pad = text.size * 0.25;
  if (text.boxWidth > 0) {
    char box[8];
    std::snprintf(box, sizeof box, "#%06x", static_cast<unsigned>(text.boxArgb & 0xFFFFFF));
    // With size 20 and two lines, pad is 5 and the box is 50 tall, starting at y = -5 with a
    // corner radius of 25.
    const double h = text.size * static_cast<double>(text.lines.size()) + 2 * pad;
    doc += "<rect x=\"" + num(-text.boxWidth / 2) + "\" y=\"" + num(-pad) + "\" width=\"" +
           num(text.boxWidth) + "\" height=\"" + num(h) + "\" rx=\"" + num(h / 2) + "\" fill=\"" +
           box + "\" fill-opacity=\"" + num((text.boxArgb >> 24) / 255.0) + "\" stroke=\"" +
           colour + "\" stroke-opacity=\"0.35\" stroke-width=\"" + num(text.size * 0.06) + "\"/>";
  }
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    // Size 20 puts the baselines at 16, 36, 56 and so on.
    const double baseline = text.size * (static_cast<double>(i) + 0.8);
    const bool bold = text.boldFirst && i == 0;
    doc += "<text x=\"0\" y=\"" + num(baseline) +
           "\" font-family=\"Comfortaa, DejaVu Sans\" font-size=\"" + num(text.size * 0.78) +
           "\" text-anchor=\"middle\" fill=\"" + colour + "\"" +
           (bold ? " font-weight=\"bold\"" : "") + ">" + xmlEscaped(text.lines[i]) + "</text>";
  }
  doc += "</svg>";
  return std::make_shared<art::SvgPicture>(std::move(doc), "(text)", 1);
}

std::shared_ptr<const engine::Picture> RendererScene::framePicture(engine::Rect r, double thickness,
                                                                   double radius,
                                                                   std::uint32_t argb) {
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(argb & 0xFFFFFF));
  // An SVG stroke straddles its path, so the rectangle is inset by half the thickness to keep the
  // outer edge on r: a frame 100 wide and 4 thick becomes a rectangle 96 wide at r.x + 2. The
  // radius shrinks by the same half, but not below zero.
  const double h = thickness / 2;
  std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"" + num(r.x + h) +
                    "\" y=\"" + num(r.y + h) + "\" width=\"" + num(r.w - thickness) +
                    "\" height=\"" + num(r.h - thickness) + "\" rx=\"" +
                    num(std::max(0.0, radius - h)) + "\" fill=\"none\" stroke=\"" + colour +
                    "\" stroke-opacity=\"" + num((argb >> 24) / 255.0) + "\" stroke-width=\"" +
                    num(thickness) + "\"/></svg>";
  return std::make_shared<art::SvgPicture>(std::move(doc), "(frame)", 1);
}

engine::Bitmap RendererScene::capture(int w, int h) {
  const engine::Node* root = sceneRoot_();
  // Without a scene the caller still gets a bitmap of the size asked for, all opaque white.
  if (!root) return engine::Bitmap(w, h, 0xFFFFFFFFu);
  renderer_.finishDrawingAhead();  // a saved picture is never drawn from stand-ins
  return renderer_.capture(*root, w, h);
}

engine::Bitmap RendererScene::cut(const engine::Bitmap& source, int x, int y, int w, int h) {
  return render::crop(source, x, y, w, h);
}

std::shared_ptr<const platform::BandedPicture> RendererScene::exportPicture(
    const ExportRequest& r) {
  if (!r.doll || r.height <= 0) return nullptr;
  return drawnExport(r.backdrop, *r.doll, r.area, r.height);
}

}  // namespace frontend

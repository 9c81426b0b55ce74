// Review tool: renders every variant of every slot (a row per slot, in the doll's own frame over
// a faint body, so fit can be judged), and every item page and colour-panel page, into two
// labelled PNG sheets.
//
//   contact-sheet ART_FILE OUT_DIR
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "engine/clock.h"
#include "engine/color_transform.h"
#include "engine/event_loop.h"
#include "engine/node.h"
#include "engine/stage.h"
#include "render/renderer.h"

namespace {

struct Cell {
  std::string label;
  engine::Bitmap picture;
};

constexpr int kLabel = 18;

// One group of cells per row (a slot's variants), wrapped at `columns`. The cells of a group
// share one size; groups may differ.
using Rows = std::vector<std::vector<Cell>>;

bool writeSheet(const Rows& groups, int columns, const std::string& title,
                const std::string& path) {
  struct Placed {
    const Cell* cell;
    int x, y;
  };
  std::vector<Placed> cells;
  int y = 40, w = 8;
  for (const auto& g : groups) {
    if (g.empty()) continue;
    int cw = g.front().picture.width, ch = g.front().picture.height;
    for (std::size_t i = 0; i < g.size(); ++i) {
      if (i > 0 && i % columns == 0) y += ch + kLabel + 8;
      int x = 8 + static_cast<int>(i % columns) * (cw + 8);
      cells.push_back({&g[i], x, y});
      w = std::max(w, x + cw + 8);
    }
    y += ch + kLabel + 8;
  }
  int h = y + 8;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.97, 0.96, 0.98);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 20);
  cairo_set_source_rgb(cr, 0.25, 0.2, 0.35);
  cairo_move_to(cr, 8, 28);
  cairo_show_text(cr, title.c_str());
  cairo_set_font_size(cr, 10.5);
  for (const Placed& p : cells) {
    const engine::Bitmap& b = p.cell->picture;
    cairo_surface_t* pic = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.pixels.data())),
        CAIRO_FORMAT_ARGB32, b.width, b.height, b.width * 4);
    cairo_set_source_surface(cr, pic, p.x, p.y);
    cairo_paint(cr);
    cairo_surface_destroy(pic);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.4);
    cairo_move_to(cr, p.x + 2, p.y + b.height + 14);
    cairo_show_text(cr, p.cell->label.c_str());
  }
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  if (ok) std::printf("wrote %s (%zu pictures)\n", path.c_str(), cells.size());
  return ok;
}

// Renders `node` scaled so that `box` (in its own units) fits a cell.
engine::Bitmap renderFit(render::Renderer& r, engine::Node& node, engine::Rect box, int cellW,
                         int cellH, std::uint32_t background) {
  double s = box.empty() ? 1 : std::min(cellW / box.w, cellH / box.h);
  node.setScale(s);
  node.setPosition(-box.x * s + (cellW - box.w * s) / 2, -box.y * s + (cellH - box.h * s) / 2);
  engine::Bitmap out;
  r.draw(node, cellW, cellH, background, out);
  return out;
}

// A slot's row: every variant in the doll's own frame, over a faint body (under the doll's
// parts, over the backdrop's), all at the one scale that shows the ink of every variant.
std::vector<Cell> slotRow(engine::Stage& stage, render::Renderer& renderer,
                          const engine::NodeDef& slotDef,
                          const std::vector<const engine::NodeDef*>& body, bool bodyOnTop) {
  auto root = std::make_unique<engine::Node>("sheet");
  engine::ColorTransform faint;
  faint.alphaMultiplier = 0.3;
  auto addBody = [&] {
    for (const engine::NodeDef* b : body) {
      engine::Node& n = root->addChild(stage.instantiate(*b));
      n.setTint(faint);
    }
  };
  if (!bodyOnTop) addBody();
  engine::Node& slot = root->addChild(stage.instantiate(slotDef));
  if (bodyOnTop) addBody();
  if (slotDef.name == "Eyebrow") {
    // Drawn white; the app starts it with this tint, which turns it near black.
    engine::ColorTransform brow;
    brow.redOffset = brow.greenOffset = brow.blueOffset = -245;
    slot.setTint(brow);
  }
  engine::Rect all;
  for (int k = 1; k <= slot.pageCount(); ++k) {
    slot.gotoPage(k);
    engine::Rect b = slot.contentBounds();
    if (!b.empty()) all = all.empty() ? b : all.united(b);  // a "none" page adds nothing
  }
  // Small parts get some of the body around them; a margin keeps outlines whole.
  double side = std::max({all.w, all.h, 160.0});
  engine::Rect box{all.x + all.w / 2 - std::max(all.w, side * 0.6) / 2 - 8,
                   all.y + all.h / 2 - std::max(all.h, side * 0.6) / 2 - 8,
                   std::max(all.w, side * 0.6) + 16, std::max(all.h, side * 0.6) + 16};
  // One cell size per row, shaped like the row's box.
  const int cellW = 150;
  int cellH = std::clamp(static_cast<int>(std::lround(cellW * box.h / box.w)), 90, 250);
  std::vector<Cell> row;
  for (int k = 1; k <= slot.pageCount(); ++k) {
    slot.gotoPage(k);
    std::string label = slotDef.name + (slot.pageCount() > 1 ? " " + std::to_string(k) : "");
    row.push_back({label, renderFit(renderer, *root, box, cellW, cellH, 0xFFFFFFFF)});
  }
  stage.flushRetired();
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: contact-sheet ART_FILE OUT_DIR\n");
    return 2;
  }
  std::unique_ptr<art::ArtLibrary> art;
  try {
    art = art::ArtLibrary::load(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contact-sheet: %s\n", e.what());
    return 1;
  }
  std::string out = argv[2];
  engine::VirtualClock clock;
  engine::EventLoop loop(clock);
  engine::Stage stage(loop);
  render::Renderer renderer;

  // Slots: every page of every paged child of the two doll containers.
  Rows slots;
  std::vector<const engine::NodeDef*> body;
  if (const engine::NodeDef* ch = art->find("Character"))
    for (const char* part : {"Skincolor", "Skincolor2"})
      for (const auto& c : ch->children)
        if (c.name == part) body.push_back(&c);
  for (const char* container : {"Background", "Character"}) {
    const engine::NodeDef* c = art->find(container);
    if (!c) continue;
    for (const auto& slotDef : c->children) {
      if (slotDef.name.empty() || (slotDef.pageCount <= 1 && slotDef.children.empty())) continue;
      slots.push_back(
          slotRow(stage, renderer, slotDef, body, std::string(container) == "Background"));
    }
  }
  bool ok = writeSheet(slots, 11, "Slots and variants, each row in the doll's frame",
                       out + "/contact-sheet-slots.png");

  // Pages: the item host through its categories and flippers, then the colour panel.
  Rows pages(1);
  const int pw = 300, ph = 190;
  if (const engine::NodeDef* host = art->find("Panels2")) {
    auto panels = stage.instantiate(*host);
    engine::Rect box{0, 0, 600, 380};
    for (int k = 1; k <= panels->pageCount(); ++k) {
      panels->gotoPage(k);
      engine::Node* flipper = nullptr;
      for (std::size_t i = 0; i < panels->childCount(); ++i)
        if (panels->childAt(i)->pageCount() > 1) flipper = panels->childAt(i);
      int subs = flipper ? flipper->pageCount() : 1;
      for (int s = 1; s <= subs; ++s) {
        if (flipper) flipper->gotoPage(s);
        std::string label =
            "Panels2 " + std::to_string(k) + (flipper ? "." + std::to_string(s) : "");
        pages.back().push_back({label, renderFit(renderer, *panels, box, pw, ph, 0xFFFFFFFF)});
      }
      stage.flushRetired();
    }
  }
  pages.emplace_back();
  if (const engine::NodeDef* color = art->find("Panels2color")) {
    auto panel = stage.instantiate(*color);
    engine::Rect box{0, 0, 600, 380};
    for (int k = 1; k <= panel->pageCount(); ++k) {
      panel->gotoPage(k);
      pages.back().push_back({"Panels2color " + std::to_string(k),
                              renderFit(renderer, *panel, box, pw, ph, 0xFFFFFFFF)});
      stage.flushRetired();
    }
  }
  ok = writeSheet(pages, 4, "Item pages and colour panel", out + "/contact-sheet-pages.png") && ok;
  return ok ? 0 : 1;
}

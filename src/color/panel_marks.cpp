#include "color/panel_marks.h"

#include <memory>

#include "app/core/mark_frame.h"

namespace color {
namespace {

constexpr std::uint32_t kMarkViolet = 0xFF7A45D6u;  // the open category tab's frame
constexpr std::uint32_t kInk = 0xFF5A4870u;         // the art's outline colour
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Four bars round (w x h), `t` thick, `inset` outside the rectangle.
void addBars(engine::Node& n, double w, double h, double t, std::uint32_t argb, double inset) {
  const double o = t + inset;
  app::addFrameBars(n, {-o, -o, w + 2 * o, h + 2 * o}, t, 0, t, argb);
}

// Bounds of `n` in the coordinates of its ancestor `top`.
engine::Rect boundsIn(const engine::Node& n, const engine::Node& top) {
  engine::Rect r = n.contentBounds();
  for (const engine::Node* p = &n; p && p != &top; p = p->parent()) r = p->placement().apply(r);
  return r;
}

}  // namespace

engine::Node& PanelMarks::frame(engine::Node& panel, std::string_view name) {
  if (engine::Node* f = panel.child(name)) return *f;
  return panel.addChild(app::markNode(std::string(name)));
}

void PanelMarks::shape(engine::Node& f, const engine::Rect& r, double t, std::uint32_t outer,
                       std::uint32_t inner) {
  const engine::Rect old = f.contentBounds();
  f.setPosition(r.x, r.y);
  f.setVisible(true);
  // Same size: the bars stay, only the place changes.
  if (f.childCount() > 0 && old.w == r.w + 2 * (2 * t) && old.h == r.h + 2 * (2 * t)) return;
  while (f.childCount() > 0) f.removeChild(f.childAt(f.childCount() - 1));
  addBars(f, r.w, r.h, t, inner, 0);
  addBars(f, r.w, r.h, t, outer, t);
}

void PanelMarks::markTab(engine::Node& panel, const engine::Node* tab,
                         platform::SceneRenderer& scene) {
  engine::Node& f = frame(panel, kTabMark);
  if (!tab) {
    f.setVisible(false);
    return;
  }
  // The tab's own rounded outline, covered by a violet one as thick as the category tab's.
  const engine::Rect r = boundsIn(*tab, panel);
  f.setVisible(true);
  if (r == tabShown_ && (f.picture() || f.childCount() > 0)) return;
  tabShown_ = r;
  while (f.childCount() > 0) f.removeChild(f.childAt(f.childCount() - 1));
  constexpr double kWidth = 4.5, kCorner = 10;
  if (auto smooth = scene.framePicture({-1, -1, r.w + 2, r.h + 2}, kWidth, kCorner, kMarkViolet)) {
    f.setPicture(smooth);
    f.setPosition(r.x, r.y);
    return;
  }
  shape(f, r, 2, kMarkViolet, kWhite);
}

void PanelMarks::ringSwatch(engine::Node& panel, const engine::Node* swatch, bool second) {
  engine::Node& f = frame(panel, second ? kSecondSwatchRing : kSwatchRing);
  if (!swatch) {
    f.setVisible(false);
    return;
  }
  shape(f, boundsIn(*swatch, panel), 2, kInk, kWhite);
}

}  // namespace color

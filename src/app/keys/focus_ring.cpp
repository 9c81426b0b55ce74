#include "app/keys/focus_ring.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/picture.h"

namespace app {
namespace {

// Strong blue inside a white line: unlike the violet frames of what is chosen, and it reads on
// the pale panels and on the doll's colours alike.
constexpr std::uint32_t kInk = 0xFF0A5FD8, kHalo = 0xFFFFFFFF;
constexpr double kInkWidth = 3, kHaloWidth = 1.5, kGap = 1;

// The corner of the control the ring goes round: a pill (much wider than high, or higher than
// wide) is round at its ends, a tile's corner is about a sixth of its side.
double cornerOf(const engine::Rect& r) {
  const double shortSide = std::min(r.w, r.h), longSide = std::max(r.w, r.h);
  return longSide >= 1.8 * shortSide ? shortSide / 2 : 0.18 * shortSide;
}

engine::Rect grown(const engine::Rect& r, double by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

}  // namespace

// A white halo under the ink, both following the control's corner outside it.
bool FocusRing::showRounded(engine::Node& ring, const engine::Rect& rect) {
  if (!scene_) return false;
  const double o = kGap + kInkWidth + kHaloWidth, corner = cornerOf(rect);
  auto halo = scene_->framePicture(grown(rect, o), kInkWidth + 2 * kHaloWidth, corner + o, kHalo);
  auto ink =
      scene_->framePicture(grown(rect, o - kHaloWidth), kInkWidth, corner + o - kHaloWidth, kInk);
  if (!halo || !ink) return false;
  ring.childAt(0)->setPicture(halo);
  ring.childAt(4)->setPicture(ink);
  for (int i : {1, 2, 3, 5, 6, 7}) ring.childAt(i)->setPicture(nullptr);
  return true;
}

engine::Node* FocusRing::node() {
  engine::Node& root = stage_.root();
  if (engine::Node* n = root.child(kNodeName)) {
    // Kept on top: overlays added later (an ad) go above it otherwise.
    if (root.indexOf(n) + 1 != static_cast<int>(root.childCount()))
      root.swapChildrenAt(static_cast<std::size_t>(root.indexOf(n)), root.childCount() - 1);
    return n;
  }
  auto ring = std::make_unique<engine::Node>(std::string(kNodeName));
  ring->setIgnoresTouches(true);
  ring->setVisible(false);
  for (int i = 0; i < 8; ++i) ring->addChild(std::make_unique<engine::Node>());
  return &root.addChild(std::move(ring));
}

bool FocusRing::shown() const {
  const engine::Node* n = stage_.root().child(kNodeName);
  return n && n->visible();
}

void FocusRing::show(const engine::Rect& rect) {
  engine::Node* ring = node();
  if (rect.empty()) {
    if (ring->visible()) ring->setVisible(false);
    shownRect_ = {};
    return;
  }
  if (ring->visible() && rect == shownRect_) return;
  shownRect_ = rect;
  if (showRounded(*ring, rect)) {
    ring->setVisible(true);
    return;
  }
  // Four edges of the halo, then four of the ink over them.
  auto edges = [](engine::Rect r, double t) {
    return std::array<engine::Rect, 4>{
        engine::Rect{r.x, r.y, r.w, t}, engine::Rect{r.x, r.bottom() - t, r.w, t},
        engine::Rect{r.x, r.y, t, r.h}, engine::Rect{r.right() - t, r.y, t, r.h}};
  };
  const double o = kGap + kInkWidth + kHaloWidth;
  const engine::Rect outer{rect.x - o, rect.y - o, rect.w + 2 * o, rect.h + 2 * o};
  const engine::Rect inner{outer.x + kHaloWidth, outer.y + kHaloWidth, outer.w - 2 * kHaloWidth,
                           outer.h - 2 * kHaloWidth};
  const auto halo = edges(outer, kInkWidth + 2 * kHaloWidth), ink = edges(inner, kInkWidth);
  for (int i = 0; i < 4; ++i) {
    ring->childAt(i)->setPicture(std::make_shared<engine::RectPicture>(halo[i], kHalo));
    ring->childAt(4 + i)->setPicture(std::make_shared<engine::RectPicture>(ink[i], kInk));
  }
  ring->setVisible(true);
}

}  // namespace app

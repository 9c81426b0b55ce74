#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/picture.h"

namespace app {

// The marks the item pages and the colour panel draw round what is chosen: a node that takes
// no touches, holding plain rectangles, so that what is under it stays visible and tappable.
inline std::unique_ptr<engine::Node> markNode(std::string name) {
  auto mark = std::make_unique<engine::Node>(std::move(name));
  mark->setIgnoresTouches(true);
  return mark;
}

inline void addMarkPart(engine::Node& mark, const engine::Rect& r, std::uint32_t argb) {
  auto part = std::make_unique<engine::Node>();
  part->setPicture(std::make_shared<engine::RectPicture>(r, argb));
  mark.addChild(std::move(part));
}

// Four bars `t` thick along the inside of `r`: the top and bottom ones `cutX` short of each
// corner, the side ones `cutY` short.
inline void addFrameBars(engine::Node& mark, const engine::Rect& r, double t, double cutX,
                         double cutY, std::uint32_t argb) {
  const engine::Rect bars[] = {{r.x + cutX, r.y, r.w - 2 * cutX, t},
                               {r.x + cutX, r.bottom() - t, r.w - 2 * cutX, t},
                               {r.x, r.y + cutY, t, r.h - 2 * cutY},
                               {r.right() - t, r.y + cutY, t, r.h - 2 * cutY}};
  for (const engine::Rect& b : bars) addMarkPart(mark, b, argb);
}

}  // namespace app

#pragma once

#include <cstdint>

#include "render/int_rect.h"
#include "render/raster.h"

namespace render {

// How one picture is drawn in a frame: a raster (already tinted) with its top-left at (x, y),
// or, without a raster, a solid straight 0xAARRGGBB colour. `rect` is what it covers, clipped
// to the target; empty when it draws nothing. The raster is held by whoever composites (the
// frame) and only while it does: plain values copy as fast as the draw list's items must.
struct Layer {
  const Raster* raster = nullptr;
  std::uint64_t rasterId = 0;  // the raster's id, kept when a frame lets the raster go
  std::uint32_t solid = 0;
  int x = 0, y = 0;
  IntRect rect;

  bool opaque() const { return raster ? raster->opaque() : (solid >> 24) == 0xFF; }
  // Where it covers fully, in target pixels (clipped like `rect`).
  IntRect opaqueRect() const {
    if (!raster) return (solid >> 24) == 0xFF ? rect : IntRect{};
    const IntRect& b = raster->opaqueBox();
    return IntRect{x + b.x, y + b.y, b.w, b.h}.intersected(rect);
  }
  // Same pixels at the same place. A raster is compared by identity: the cache gives one
  // raster per (picture, scale, tint), and ids are never reused.
  bool operator==(const Layer& o) const {
    return rasterId == o.rasterId && solid == o.solid && x == o.x && y == o.y && rect == o.rect;
  }
};

}  // namespace render

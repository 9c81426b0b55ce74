#pragma once

#include <cstdint>
#include <vector>

#include "engine/bitmap.h"
#include "render/int_rect.h"
#include "render/raster_cache.h"

namespace render {

// One drawing step: a raster (already tinted) with its top-left at (x, y), or, without a
// raster, a solid straight 0xAARRGGBB colour. `rect` is what it covers, clipped to the target.
struct Layer {
  RasterPtr raster;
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

using DisplayList = std::vector<Layer>;

// Paints `region` of `target` afresh: the background (premultiplied), then every layer that
// touches it, in order, blended OVER. Where a layer covers fully, what lies beneath it is
// skipped and the layer copied. Pixels outside `region` are left as they are.
void composite(const DisplayList& list, const IntRect& region, std::uint32_t backgroundPremul,
               engine::Bitmap& target);

// The areas whose pixels differ between drawing `before` and `after` (over the same
// background): the layers outside the common start and end of both lists, old places and new.
// Overlapping areas are merged, so the result is a few disjoint rectangles.
std::vector<IntRect> changedAreas(const DisplayList& before, const DisplayList& after);

}  // namespace render

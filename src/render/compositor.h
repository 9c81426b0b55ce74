#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/bitmap.h"
#include "render/raster_cache.h"

namespace render {

// Whole-pixel rectangle in target pixels.
struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  IntRect intersected(const IntRect& o) const {
    const int l = std::max(x, o.x), t = std::max(y, o.y);
    const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    return r > l && b > t ? IntRect{l, t, r - l, b - t} : IntRect{};
  }
  bool intersects(const IntRect& o) const { return !intersected(o).empty(); }
  bool contains(const IntRect& o) const {
    return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
  }
  IntRect united(const IntRect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  bool operator==(const IntRect&) const = default;
};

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
    const Raster::Box& b = raster->opaqueBox();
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

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/bitmap.h"
#include "engine/color_transform.h"
#include "render/int_rect.h"

struct _cairo_surface;

namespace render {

// A picture drawn at one scale, premultiplied ARGB32, whose top-left pixel lies at
// (originX, originY) in the node's scaled local pixels. Immutable once made; a display list
// holds it by shared pointer, so a raster in use is never freed under it.
class Raster {
 public:
  // `sameAlpha`: a raster whose alpha channel this one shares (a tint that keeps alpha), so
  // what is known about its coverage need not be worked out again.
  Raster(engine::Bitmap bitmap, int originX, int originY, const Raster* sameAlpha = nullptr);
  using Box = IntRect;
  // With its fully covered rectangle known already (a resized copy of another raster).
  Raster(engine::Bitmap bitmap, int originX, int originY, const Box& opaque);
  ~Raster();
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  const engine::Bitmap& bitmap() const { return bitmap_; }
  int width() const { return bitmap_.width; }
  int height() const { return bitmap_.height; }
  int originX() const { return originX_; }
  int originY() const { return originY_; }
  // A rectangle (in raster pixels) where every pixel is fully covered: there the compositor
  // copies instead of blending, and skips what lies beneath. Empty when there is no big one.
  const Box& opaqueBox() const { return opaque_; }
  bool opaque() const { return opaque_.w == width() && opaque_.h == height() && !bitmap_.empty(); }
  std::uint8_t alphaAt(int x, int y) const {
    return static_cast<std::uint8_t>(bitmap_.at(x, y) >> 24);
  }
  std::size_t bytes() const { return bitmap_.pixels.size() * 4; }
  _cairo_surface* surface() const { return surface_; }
  // Bytes of pixels held by every raster alive in the process, wherever it is kept (the cache,
  // a frame's list, a stand-in, drawn ahead): what memory bounds are checked against.
  static std::size_t liveBytes() { return live_.load(std::memory_order_relaxed); }
  // Unique for the process's lifetime: a frame remembers the rasters it drew by this, without
  // keeping them alive.
  std::uint64_t id() const { return id_; }

 private:
  friend std::shared_ptr<const Raster> tintedInstead(std::shared_ptr<const Raster> base,
                                                     const engine::ColorTransform& t);
  void tint(const engine::ColorTransform& t);

  static std::atomic<std::size_t> live_;
  static std::atomic<std::uint64_t> nextId_;
  std::uint64_t id_ = nextId_.fetch_add(1, std::memory_order_relaxed);
  engine::Bitmap bitmap_;
  int originX_, originY_;
  Box opaque_;
  _cairo_surface* surface_;
};

using RasterPtr = std::shared_ptr<const Raster>;

// `base` with `t` applied, a raster of its own (the same place, the same coverage when `t`
// keeps alpha). Safe on any thread.
RasterPtr tintedCopy(const Raster& base, const engine::ColorTransform& t);
// The same, but when nothing else holds `base` (the cache let it go) its own pixels are
// tinted, under a new id, instead of a copy made beside them.
RasterPtr tintedInstead(RasterPtr base, const engine::ColorTransform& t);

}  // namespace render

#include "render/raster.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "engine/row_bands.h"
#include "render/color_transform_apply.h"

namespace render {
namespace {

// Below this many pixels a band costs more in threads than it saves.
constexpr int kTintBandPixels = 256 * 1024;
constexpr int kMaxTintBands = 4;

// A large fully covered rectangle inside the raster: the whole of it, or what remains after
// peeling off, one at a time, the edge row or column with the most uncovered pixels until none
// is left inside. Not the largest possible, but it finds the body of a backdrop whose outline
// spills past its edges.
Raster::Box opaqueInterior(const engine::Bitmap& b) {
  const int w = b.width, h = b.height;
  if (b.empty()) return {};
  std::vector<int> rowBad(static_cast<std::size_t>(h), 0), colBad(static_cast<std::size_t>(w), 0);
  std::size_t bad = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((b.at(x, y) >> 24) != 0xFF) ++rowBad[y], ++colBad[x], ++bad;
  if (bad == 0) return {0, 0, w, h};
  if (bad * 2 > b.pixels.size()) return {};  // mostly see-through: not worth it
  int l = 0, r = w, t = 0, bo = h;
  while (bad > 0 && l < r && t < bo) {
    const int worst = std::max({rowBad[t], rowBad[bo - 1], colBad[l], colBad[r - 1]});
    if (worst == rowBad[t] || worst == rowBad[bo - 1]) {
      const int y = worst == rowBad[t] ? t++ : --bo;
      for (int x = l; x < r; ++x)
        if ((b.at(x, y) >> 24) != 0xFF) --colBad[x], --bad;
    } else {
      const int x = worst == colBad[l] ? l++ : --r;
      for (int y = t; y < bo; ++y)
        if ((b.at(x, y) >> 24) != 0xFF) --rowBad[y], --bad;
    }
  }
  if (l >= r || t >= bo) return {};
  return {l, t, r - l, bo - t};
}

}  // namespace

std::atomic<std::size_t> Raster::live_{0};
std::atomic<std::uint64_t> Raster::nextId_{1};

Raster::Raster(engine::Bitmap bitmap, int originX, int originY, const Raster* sameAlpha)
    : bitmap_(std::move(bitmap)),
      originX_(originX),
      originY_(originY),
      opaque_(sameAlpha ? sameAlpha->opaqueBox() : opaqueInterior(bitmap_)),
      surface_(nullptr) {
  live_.fetch_add(bytes(), std::memory_order_relaxed);
  if (!bitmap_.empty()) {
    surface_ = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap_.pixels.data()), CAIRO_FORMAT_ARGB32, bitmap_.width,
        bitmap_.height, bitmap_.width * 4);
  }
}

Raster::Raster(engine::Bitmap bitmap, int originX, int originY, const Box& opaque)
    : bitmap_(std::move(bitmap)),
      originX_(originX),
      originY_(originY),
      opaque_(opaque),
      surface_(nullptr) {
  live_.fetch_add(bytes(), std::memory_order_relaxed);
  if (!bitmap_.empty()) {
    surface_ = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap_.pixels.data()), CAIRO_FORMAT_ARGB32, bitmap_.width,
        bitmap_.height, bitmap_.width * 4);
  }
}

Raster::~Raster() {
  if (surface_) cairo_surface_destroy(surface_);
  live_.fetch_sub(bytes(), std::memory_order_relaxed);
}

namespace {

bool keepsAlpha(const engine::ColorTransform& t) {
  return t.alphaMultiplier == 1.0 && t.alphaOffset == 0.0;
}

// `t` applied to `src` into `dst` (which may be `src`); a large raster (a zoomed part) in bands
// side by side.
void tintPixels(const engine::Bitmap& src, std::uint32_t* dst, const engine::ColorTransform& t) {
  const int w = std::max(1, src.width);
  engine::inRowBands(src.height, std::max(1, kTintBandPixels / w), kMaxTintBands,
                     [&](const engine::RowBand& b) {
                       const std::size_t at = static_cast<std::size_t>(b.y0) * w;
                       applyColorTransform(src.pixels.data() + at, dst + at,
                                           static_cast<std::size_t>(b.y1 - b.y0) * w, t);
                     });
}

}  // namespace

RasterPtr tintedCopy(const Raster& base, const engine::ColorTransform& t) {
  const engine::Bitmap& src = base.bitmap();
  engine::Bitmap out = engine::Bitmap::toOverwrite(src.width, src.height);
  tintPixels(src, out.pixels.data(), t);
  return std::make_shared<Raster>(std::move(out), base.originX(), base.originY(),
                                  keepsAlpha(t) ? &base : nullptr);
}

void Raster::tint(const engine::ColorTransform& t) {
  tintPixels(bitmap_, bitmap_.pixels.data(), t);
  if (surface_) cairo_surface_mark_dirty(surface_);
  if (!keepsAlpha(t)) opaque_ = opaqueInterior(bitmap_);
  // Other pixels: a frame that showed the plain raster must not take them for the same.
  id_ = nextId_.fetch_add(1, std::memory_order_relaxed);
}

RasterPtr tintedInstead(RasterPtr base, const engine::ColorTransform& t) {
  if (!base) return nullptr;
  if (base.use_count() != 1) return tintedCopy(*base, t);
  // Made as a non-const Raster (make_shared), held nowhere else: its pixels are this one's.
  const_cast<Raster&>(*base).tint(t);
  return base;
}

}  // namespace render

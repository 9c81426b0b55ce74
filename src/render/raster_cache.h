#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/bitmap.h"
#include "engine/color_transform.h"
#include "engine/picture.h"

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
  struct Box;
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
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  const Box& opaqueBox() const { return opaque_; }
  bool opaque() const { return opaque_.w == width() && opaque_.h == height() && !bitmap_.empty(); }
  std::uint8_t alphaAt(int x, int y) const {
    return static_cast<std::uint8_t>(bitmap_.at(x, y) >> 24);
  }
  std::size_t bytes() const { return bitmap_.pixels.size() * 4; }
  _cairo_surface* surface() const { return surface_; }

 private:
  engine::Bitmap bitmap_;
  int originX_, originY_;
  Box opaque_;
  _cairo_surface* surface_;
};

using RasterPtr = std::shared_ptr<const Raster>;

// Rasters per (picture, effective scale) and tinted rasters per (raster, colour transform).
// Only vector pictures (art::SvgPicture) are rasterized; other kinds give null.
// Entries not used for a while go once the cache holds more than its budget; the ones used in
// the current frame always stay.
class RasterCache {
 public:
  RasterCache();
  ~RasterCache();

  // The raster of `picture` at scale (sx, sy), made now on a miss. Null when the picture is not
  // a vector picture, has no ink, cannot be parsed, or the scale is zero, not finite or would
  // give an unreasonably large raster.
  RasterPtr raster(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy);
  // The cached raster, or null; never rasterizes.
  RasterPtr find(const engine::Picture* picture, double sx, double sy) const;
  // Puts a raster made elsewhere (ahead, on another thread) in place of a miss.
  void insert(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy,
              RasterPtr raster);
  // Asked on a miss before rasterizing: what it gives is drawn this time and not kept.
  using MissHook =
      std::function<RasterPtr(const std::shared_ptr<const engine::Picture>&, double, double)>;
  void setMissHook(MissHook hook) { missHook_ = std::move(hook); }

  // `base` with `t` applied, kept per (base, t). An identity transform gives `base` itself.
  RasterPtr tinted(const RasterPtr& base, const engine::ColorTransform& t);

  // Marks the start of a frame: entries touched from now on count as in use.
  void beginFrame() { ++frame_; }
  // Drops least recently used entries (none touched in the current frame) until each kind
  // fits its budget.
  void trim();
  void setBudget(std::size_t rasterBytes, std::size_t tintedBytes);
  void clear();

  std::size_t rasterCount() const { return rasters_.size(); }
  std::size_t tintedCount() const { return tinted_.size(); }
  std::size_t rasterBytes() const { return rasterBytes_; }
  std::size_t tintedBytes() const { return tintedBytes_; }
  // Rasterizations done so far (misses), for tests and benchmarks.
  std::uint64_t rasterizations() const { return rasterizations_; }

  // Scales closer than this are the same key: a scale that comes out of slightly different
  // arithmetic must not rasterize again.
  static std::int64_t scaleKey(double s);

 private:
  struct PictureKey {
    const engine::Picture* picture;
    std::int64_t sx, sy;
    bool operator==(const PictureKey&) const = default;
  };
  struct PictureKeyHash {
    std::size_t operator()(const PictureKey& k) const;
  };
  struct PictureEntry {
    std::weak_ptr<const engine::Picture> owner;  // a freed picture's address may come back
    RasterPtr raster;
    std::uint64_t lastUsed;
  };
  struct TintKey {
    const Raster* base;
    engine::ColorTransform tint;
    bool operator==(const TintKey&) const = default;
  };
  struct TintKeyHash {
    std::size_t operator()(const TintKey& k) const;
  };
  struct TintEntry {
    RasterPtr base;  // keeps the base's address from being reused while this entry lives
    RasterPtr raster;
    std::uint64_t lastUsed;
  };

  template <class Map>
  void trimMap(Map& map, std::size_t& bytes, std::size_t budget);

  std::unordered_map<PictureKey, PictureEntry, PictureKeyHash> rasters_;
  std::unordered_map<TintKey, TintEntry, TintKeyHash> tinted_;
  std::size_t rasterBytes_ = 0, tintedBytes_ = 0;
  std::size_t rasterBudget_, tintedBudget_;
  std::uint64_t frame_ = 1;
  std::uint64_t rasterizations_ = 0;
  MissHook missHook_;
};

}  // namespace render

#include "render/raster_cache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/svg_picture.h"
#include "render/color_transform_apply.h"

namespace render {
namespace {

// Larger rasters are refused: a scale gone wrong must not take the machine's memory.
constexpr double kMaxRasterPixels = 64.0 * 1024 * 1024;
constexpr double kMaxRasterSide = 32767;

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

inline std::size_t mix(std::size_t h, std::uint64_t v) {
  return h ^ (std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

}  // namespace

Raster::Raster(engine::Bitmap bitmap, int originX, int originY, const Raster* sameAlpha)
    : bitmap_(std::move(bitmap)), originX_(originX), originY_(originY),
      opaque_(sameAlpha ? sameAlpha->opaqueBox() : opaqueInterior(bitmap_)), surface_(nullptr) {
  if (!bitmap_.empty()) {
    surface_ = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap_.pixels.data()), CAIRO_FORMAT_ARGB32,
        bitmap_.width, bitmap_.height, bitmap_.width * 4);
  }
}

Raster::Raster(engine::Bitmap bitmap, int originX, int originY, const Box& opaque)
    : bitmap_(std::move(bitmap)), originX_(originX), originY_(originY), opaque_(opaque),
      surface_(nullptr) {
  if (!bitmap_.empty()) {
    surface_ = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap_.pixels.data()), CAIRO_FORMAT_ARGB32,
        bitmap_.width, bitmap_.height, bitmap_.width * 4);
  }
}

Raster::~Raster() {
  if (surface_) cairo_surface_destroy(surface_);
}

std::size_t RasterCache::PictureKeyHash::operator()(const PictureKey& k) const {
  std::size_t h = std::hash<const void*>{}(k.picture);
  h = mix(h, static_cast<std::uint64_t>(k.sx));
  return mix(h, static_cast<std::uint64_t>(k.sy));
}

std::size_t RasterCache::TintKeyHash::operator()(const TintKey& k) const {
  std::size_t h = std::hash<const void*>{}(k.base);
  for (double v : k.tint.toArray()) h = mix(h, std::hash<double>{}(v));
  return h;
}

RasterCache::RasterCache() : rasterBudget_(384u << 20), tintedBudget_(128u << 20) {}
RasterCache::~RasterCache() = default;

std::int64_t RasterCache::scaleKey(double s) {
  return static_cast<std::int64_t>(std::llround(s * 65536.0));
}

RasterPtr RasterCache::find(const engine::Picture* picture, double sx, double sy) const {
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6)
    return nullptr;
  auto it = rasters_.find({picture, scaleKey(sx), scaleKey(sy)});
  if (it == rasters_.end() || it->second.owner.expired()) return nullptr;
  return it->second.raster;
}

RasterPtr RasterCache::raster(const std::shared_ptr<const engine::Picture>& picture, double sx,
                              double sy) {
  const auto* svg = dynamic_cast<const art::SvgPicture*>(picture.get());
  if (!svg || !std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 ||
      std::abs(sy) > 1e6)
    return nullptr;
  const PictureKey key{picture.get(), scaleKey(sx), scaleKey(sy)};
  if (key.sx == 0 || key.sy == 0) return nullptr;
  auto it = rasters_.find(key);
  if (it != rasters_.end()) {
    if (it->second.owner.lock() == picture) {
      it->second.lastUsed = frame_;
      return it->second.raster;
    }
    // Another picture now lives at this address.
    if (it->second.raster) rasterBytes_ -= it->second.raster->bytes();
    rasters_.erase(it);
  }

  const double qx = key.sx / 65536.0, qy = key.sy / 65536.0;
  if (missHook_)
    if (RasterPtr standIn = missHook_(picture, qx, qy)) return standIn;
  RasterPtr made;
  const engine::Rect b = svg->bounds();
  const double w = std::ceil(b.w * std::abs(qx)) + 2, h = std::ceil(b.h * std::abs(qy)) + 2;
  if (!b.empty() && w <= kMaxRasterSide && h <= kMaxRasterSide && w * h <= kMaxRasterPixels) {
    try {
      art::SvgPicture::Raster r = svg->rasterize(qx, qy);
      ++rasterizations_;
      if (!r.bitmap.empty() &&
          r.bitmap.pixels.size() == static_cast<std::size_t>(r.bitmap.width) * r.bitmap.height)
        made = std::make_shared<Raster>(std::move(r.bitmap), r.originX, r.originY);
    } catch (const std::exception&) {
      made = nullptr;  // drawn as nothing; the art loader reports unreadable pictures
    }
  }
  if (made) rasterBytes_ += made->bytes();
  // Failures are kept too, so a broken picture is not tried again every frame.
  rasters_[key] = PictureEntry{picture, made, frame_};
  return made;
}

void RasterCache::insert(const std::shared_ptr<const engine::Picture>& picture, double sx,
                         double sy, RasterPtr made) {
  const PictureKey key{picture.get(), scaleKey(sx), scaleKey(sy)};
  if (key.sx == 0 || key.sy == 0) return;
  if (auto it = rasters_.find(key); it != rasters_.end()) {
    if (it->second.raster) rasterBytes_ -= it->second.raster->bytes();
    rasters_.erase(it);
  }
  ++rasterizations_;
  if (made) rasterBytes_ += made->bytes();
  rasters_[key] = PictureEntry{picture, std::move(made), frame_};
}

RasterPtr RasterCache::tinted(const RasterPtr& base, const engine::ColorTransform& t) {
  if (!base || t.isIdentity()) return base;
  const TintKey key{base.get(), t};
  auto it = tinted_.find(key);
  if (it != tinted_.end()) {
    it->second.lastUsed = frame_;
    return it->second.raster;
  }
  const engine::Bitmap& src = base->bitmap();
  engine::Bitmap out;
  out.width = src.width;
  out.height = src.height;
  out.pixels.resize(src.pixels.size());
  applyColorTransform(src.pixels.data(), out.pixels.data(), src.pixels.size(), t);
  const bool keepsAlpha = t.alphaMultiplier == 1.0 && t.alphaOffset == 0.0;
  auto made = std::make_shared<Raster>(std::move(out), base->originX(), base->originY(),
                                       keepsAlpha ? base.get() : nullptr);
  tintedBytes_ += made->bytes();
  tinted_.emplace(key, TintEntry{base, made, frame_});
  return made;
}

template <class Map>
void RasterCache::trimMap(Map& map, std::size_t& bytes, std::size_t budget) {
  if (bytes <= budget) return;
  std::vector<std::pair<std::uint64_t, typename Map::key_type>> old;
  for (const auto& [k, e] : map)
    if (e.lastUsed < frame_) old.emplace_back(e.lastUsed, k);
  std::sort(old.begin(), old.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [used, k] : old) {
    if (bytes <= budget) break;
    auto it = map.find(k);
    if (it->second.raster) bytes -= it->second.raster->bytes();
    map.erase(it);
  }
}

void RasterCache::trim() {
  trimMap(tinted_, tintedBytes_, tintedBudget_);
  trimMap(rasters_, rasterBytes_, rasterBudget_);
}

void RasterCache::setBudget(std::size_t rasterBytes, std::size_t tintedBytes) {
  rasterBudget_ = rasterBytes;
  tintedBudget_ = tintedBytes;
  trim();
}

void RasterCache::clear() {
  tinted_.clear();
  rasters_.clear();
  rasterBytes_ = tintedBytes_ = 0;
}

}  // namespace render

#include "render/raster_cache.h"
#include "render/render_policy.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/svg_picture.h"
#include "render/picture_kinds.h"

namespace render {
namespace {

// Larger rasters are refused: a scale gone wrong must not take the machine's memory.
constexpr double kMaxRasterPixels = engine::kMaxBitmapPixels;
constexpr double kMaxSideWhole = engine::kMaxSurfaceSide;

// Pictures are drawn whole unless the part that can show is under fifteen sixteenths of them:
// nodes move only on a relayout or a zoom, so a part drawn again on a move costs little, and
// a zoomed doll's parts each cover most of the screen (seven eighths and 128 pixels of margin
// had the monkey's frames hold 86 MB; this, 73 MB).
constexpr long long kPartialBelowNum = 15, kPartialBelowDen = 16;
// Room drawn around the part that shows, so that small moves need no new raster.
constexpr int kPartialMargin = 64;

// The part of `full` that should be drawn for `visible`: what shows and a margin round it.
Raster::Box wantedPart(const Raster::Box& full, const Raster::Box& visible) {
  const IntRect shows = full.intersected(visible);
  if (shows.empty()) return {};
  return full.intersected(shows.outset(kPartialMargin));
}

}  // namespace

Raster::Box drawnPart(const Raster::Box& full, const Raster::Box& visible, bool* partial) {
  *partial = false;
  const Raster::Box wanted = wantedPart(full, visible);
  if (wanted.w <= 0) return {};
  if (wanted.area() * kPartialBelowDen < full.area() * kPartialBelowNum) {
    *partial = true;
    return wanted;
  }
  return full;
}

bool partServes(const IntRect& drawn, const Raster::Box& full, const Raster::Box& visible) {
  return drawn.contains(full.intersected(visible)) &&
         drawn.area() <= 2 * wantedPart(full, visible).area();
}

namespace {

bool fits(const Raster& r, const Raster::Box& full, const Raster::Box& visible) {
  return partServes(IntRect{r.originX(), r.originY(), r.width(), r.height()}, full, visible);
}

}  // namespace

std::size_t RasterCache::TintKeyHash::operator()(const TintKey& k) const {
  std::size_t h = PictureScaleKeyHash{}({k.picture, k.sx, k.sy});
  for (double v : k.tint.toArray()) h = hashMix(h, std::hash<double>{}(v));
  return h;
}

// The budgets of a phone's screen until the first frame gives its own (render_policy.h).
RasterCache::RasterCache()
    : rasterBudget_(renderPolicy(1080, 1920).rasterBytes),
      tintedBudget_(renderPolicy(1080, 1920).tintedBytes),
      staleBudget_(renderPolicy(1080, 1920).staleBytes),
      totalBudget_(renderPolicy(1080, 1920).totalBytes),
      shelfBudget_(renderPolicy(1080, 1920).shelfBytes),
      shelf_(shelfBudget_) {}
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

RasterPtr RasterCache::findServing(const std::shared_ptr<const engine::Picture>& picture, double sx,
                                   double sy, const Raster::Box& visible, Raster::Box* full,
                                   bool* partial) const {
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6)
    return nullptr;
  auto it = rasters_.find({picture.get(), scaleKey(sx), scaleKey(sy)});
  if (it == rasters_.end() || it->second.owner.lock() != picture || !it->second.raster)
    return nullptr;
  const PictureEntry& e = it->second;
  if (e.partial && !fits(*e.raster, e.full, visible)) return nullptr;
  *full = e.full;
  *partial = e.partial;
  return e.raster;
}

RasterPtr RasterCache::raster(const std::shared_ptr<const engine::Picture>& picture, double sx,
                              double sy, const Raster::Box* visible) {
  const auto* svg = vectorPicture(picture.get());
  if (!svg || !std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6)
    return nullptr;
  const PictureKey key{picture.get(), scaleKey(sx), scaleKey(sy)};
  if (key.sx == 0 || key.sy == 0) return nullptr;
  auto it = rasters_.find(key);
  if (it != rasters_.end()) {
    PictureEntry& e = it->second;
    const bool same = e.owner.lock() == picture;
    if (same && (!e.partial || !visible || fits(*e.raster, e.full, *visible))) {
      if (picking_)
        e.lastPicked = pick_;
      else
        e.lastUsed = frame_;
      return e.raster;
    }
    // Another picture now lives at this address, or the part drawn no longer shows.
    if (e.raster) rasterBytes_ -= e.raster->bytes();
    rasters_.erase(it);
  }
  if (RasterPtr back = unpackShelved(picture, key, visible)) return back;

  const double qx = static_cast<double>(key.sx) / 65536.0,
               qy = static_cast<double>(key.sy) / 65536.0;
  if (missHook_)
    if (RasterPtr standIn = missHook_(picture, qx, qy)) return standIn;
  RasterPtr made;
  const engine::Rect b = svg->bounds();
  const double w = std::ceil(b.w * std::abs(qx)) + 2, h = std::ceil(b.h * std::abs(qy)) + 2;
  Raster::Box full;
  bool partial = false;
  if (!b.empty() && w <= kMaxSideWhole && h <= kMaxSideWhole && w * h <= kMaxRasterPixels) {
    try {
      const art::SvgPicture::PixelRect all = svg->extent(qx, qy);
      full = {all.x, all.y, all.w, all.h};
      Raster::Box part = full;
      if (visible) {
        const Raster::Box wanted = drawnPart(full, *visible, &partial);
        if (partial) part = wanted;
        // Nothing of it shows there (a hit test's point beside the picture): nothing to draw.
        if (full.w > 0 && wanted.w <= 0) return nullptr;
      }
      art::SvgPicture::Raster r = full.w > 0
                                      ? svg->rasterize(qx, qy, {part.x, part.y, part.w, part.h})
                                      : art::SvgPicture::Raster{};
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
  // A hit test's raster is not one the frame shows.
  PictureEntry entry{picture, made, picking_ ? frame_ - 1 : frame_, full, partial && made, frame_};
  if (picking_) entry.lastPicked = pick_;
  entry.seq = ++inserted_;
  rasters_[key] = std::move(entry);
  return made;
}

void RasterCache::insert(const std::shared_ptr<const engine::Picture>& picture, double sx,
                         double sy, RasterPtr made) {
  Raster::Box full;
  if (made) full = {made->originX(), made->originY(), made->width(), made->height()};
  insert(picture, sx, sy, std::move(made), full, false);
}

void RasterCache::insert(const std::shared_ptr<const engine::Picture>& picture, double sx,
                         double sy, RasterPtr made, const Raster::Box& full, bool partial,
                         bool forTintsOnly, PackedPtr unpackedFrom) {
  const PictureKey key{picture.get(), scaleKey(sx), scaleKey(sy)};
  if (key.sx == 0 || key.sy == 0) return;
  if (auto it = rasters_.find(key); it != rasters_.end()) {
    if (it->second.raster) rasterBytes_ -= it->second.raster->bytes();
    rasters_.erase(it);
  }
  ++(unpackedFrom ? unpackings_ : rasterizations_);
  if (made) rasterBytes_ += made->bytes();
  const bool part = partial && made;
  PictureEntry entry{picture, std::move(made), forTintsOnly ? frame_ - 1 : frame_, full,
                     part,    frame_};
  entry.packed = std::move(unpackedFrom);
  entry.seq = ++inserted_;
  rasters_[key] = std::move(entry);
}

void RasterCache::insertTinted(const std::shared_ptr<const engine::Picture>& picture, double sx,
                               double sy, const engine::ColorTransform& t, RasterPtr made,
                               const Raster::Box& full, bool partial) {
  if (!made || t.isIdentity()) return;
  const TintKey key{picture.get(), scaleKey(sx), scaleKey(sy), t};
  if (key.sx == 0 || key.sy == 0) return;
  if (auto it = tinted_.find(key); it != tinted_.end()) {
    if (it->second.raster) tintedBytes_ -= it->second.raster->bytes();
    tinted_.erase(it);
  }
  tintedBytes_ += made->bytes();
  tinted_.emplace(key, TintEntry{picture, std::move(made), frame_, full, partial, 0, ++inserted_});
}

void RasterCache::retireScale(const engine::Picture* picture, double sx, double sy) {
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6) return;
  const std::int64_t kx = scaleKey(sx), ky = scaleKey(sy);
  auto retire = [this](auto& e) {
    e.lastUsed = std::min(e.lastUsed, frame_ - 1);
    e.lastPicked = 0;
  };
  if (auto it = rasters_.find({picture, kx, ky}); it != rasters_.end()) retire(it->second);
  for (auto& [k, e] : tinted_)
    if (k.picture == picture && k.sx == kx && k.sy == ky) retire(e);
}

void RasterCache::dropUnshowable() {
  for (auto it = rasters_.begin(); it != rasters_.end();) {
    const PictureEntry& e = it->second;
    if (!inUse(e) && e.lastShowable < showableFrame_) {
      if (e.raster) rasterBytes_ -= e.raster->bytes();
      shelf_.drop(it->first.picture, it->first.sx, it->first.sy);
      it = rasters_.erase(it);
    } else {
      ++it;
    }
  }
}

void RasterCache::setAheadBytes(std::size_t bytes) { aheadBytes_ = bytes; }

RasterPtr RasterCache::findTinted(const engine::Picture* picture, double sx, double sy,
                                  const engine::ColorTransform& t) const {
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6)
    return nullptr;
  auto it = tinted_.find({picture, scaleKey(sx), scaleKey(sy), t});
  if (it == tinted_.end() || it->second.owner.expired()) return nullptr;
  return it->second.raster;
}

RasterPtr RasterCache::tinted(const std::shared_ptr<const engine::Picture>& picture, double sx,
                              double sy, const engine::ColorTransform& t,
                              const Raster::Box* visible) {
  if (t.isIdentity()) return raster(picture, sx, sy, visible);
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6)
    return nullptr;
  const TintKey key{picture.get(), scaleKey(sx), scaleKey(sy), t};
  auto it = tinted_.find(key);
  if (it != tinted_.end()) {
    TintEntry& e = it->second;
    if (e.owner.lock() == picture &&
        (!e.partial || !visible || fits(*e.raster, e.full, *visible))) {
      e.lastUsed = frame_;
      return e.raster;
    }
    tintedBytes_ -= e.raster->bytes();
    tinted_.erase(it);
  }
  if (tintMissHook_)
    if (RasterPtr standIn = tintMissHook_(picture, static_cast<double>(key.sx) / 65536.0,
                                          static_cast<double>(key.sy) / 65536.0, t))
      return standIn;
  const PictureKey plainKey{picture.get(), key.sx, key.sy};
  auto before = rasters_.find(plainKey);
  const bool plainInUse = before != rasters_.end() && before->second.lastUsed >= frame_;
  const RasterPtr base = raster(picture, sx, sy, visible);
  if (!base) return nullptr;
  RasterPtr made = tintedCopy(*base, t);
  // A stand-in (an enlarged copy while the real raster is being made) is not in the cache:
  // neither is its tinted copy, or the blur would stay once the real one is there.
  auto fromIt = rasters_.find(plainKey);
  if (fromIt == rasters_.end() || fromIt->second.raster != base) return made;
  PictureEntry& from = fromIt->second;
  tintedBytes_ += made->bytes();
  tinted_.emplace(key, TintEntry{picture, made, frame_, from.full, from.partial, 0, ++inserted_});
  // The frame shows the copy, not the plain raster: that stays only within its share, and
  // goes now if the share is full, so that a frame of many new tints (a zoom of a tinted doll)
  // does not hold both.
  if (!plainInUse) {
    from.lastUsed = frame_ - 1;
    trimPlain(shares());
  }
  return made;
}

void RasterCache::touch(const engine::Picture* picture, double sx, double sy,
                        const engine::ColorTransform& t) {
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6) return;
  const std::int64_t kx = scaleKey(sx), ky = scaleKey(sy);
  if (!t.isIdentity()) {
    // A tinted layer needs only its copy; its plain raster may go like any other.
    if (auto tt = tinted_.find({picture, kx, ky, t}); tt != tinted_.end())
      tt->second.lastUsed = frame_;
    return;
  }
  if (auto it = rasters_.find({picture, kx, ky}); it != rasters_.end())
    it->second.lastUsed = frame_;
}

void RasterCache::markPicked(const engine::Picture* picture, double sx, double sy,
                             const engine::ColorTransform& t) {
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6) return;
  const std::int64_t kx = scaleKey(sx), ky = scaleKey(sy);
  if (!t.isIdentity()) {
    if (auto tt = tinted_.find({picture, kx, ky, t}); tt != tinted_.end())
      tt->second.lastPicked = pick_;
    return;
  }
  if (auto it = rasters_.find({picture, kx, ky}); it != rasters_.end())
    it->second.lastPicked = pick_;
}

void RasterCache::markShowable(const engine::Picture* picture, double sx, double sy) {
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6) return;
  auto it = rasters_.find({picture, scaleKey(sx), scaleKey(sy)});
  if (it != rasters_.end()) it->second.lastShowable = frame_;
}

void RasterCache::clear() {
  tinted_.clear();
  rasters_.clear();
  shelf_.clear();
  rasterBytes_ = tintedBytes_ = 0;
}

}  // namespace render

#include "render/parallel_misses.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "art/svg_picture.h"
#include "engine/worker_pool.h"
#include "render/color_transform_apply.h"
#include "render/drawing_room.h"
#include "render/packed_raster.h"
#include "render/picture_kinds.h"
#include "render/render_policy.h"

namespace render {
namespace {

// Fewer than this: one thread draws them at once anyway.
constexpr std::size_t kWorthThreads = 3;
// Nodes placed farther off than this are left to the cache.
constexpr double kFar = 1 << 28;
// The cache's own limits on a picture's whole raster.
constexpr double kMaxRasterPixels = engine::kMaxBitmapPixels, kMaxSide = engine::kMaxSurfaceSide;

// One picture at one scale: drawn when the cache lacks it, and tinted for each tint the frame
// shows it with and the cache has no copy of.
struct Miss {
  std::shared_ptr<const engine::Picture> picture;
  double sx = 1, sy = 1;
  Raster::Box visible;      // the screen, in the raster's scaled local pixels
  RasterPtr base;           // the cached raster the tints start from; null: draw it
  PackedPtr shelved;        // a packed copy of it let go by the cache: unpacked, not drawn
  bool plainShows = false;  // a layer shows it untinted
  std::vector<engine::ColorTransform> tints;
  RasterPtr made;
  std::vector<RasterPtr> tinted;
  Raster::Box full;
  bool partial = false;
  engine::Bitmap::Pixels unpacking;  // what the shelved copy's blocks unpack into
  bool keepPlain = false;            // shown only tinted, its plain raster has room to stay
};

using MissKey = std::tuple<const engine::Picture*, std::int64_t, std::int64_t>;

void collect(RasterCache& cache, const DrawItem& item, int w, int h, std::vector<Miss>& out,
             std::map<MissKey, std::size_t>& seen) {
  const engine::Placement& g = item.placement;
  const engine::ColorTransform& t = item.tint;
  if (const auto& pic = item.node->picture()) {
    const art::SvgPicture* svg = vectorPicture(pic.get());
    const engine::Rect b = pic->bounds();
    const engine::Rect on = g.apply(b);
    const bool shows = !b.empty() && on.right() > 0 && on.bottom() > 0 && on.x < w && on.y < h;
    const double px = std::abs(b.w * g.scaleX) * std::abs(b.h * g.scaleY);
    // The cache's own limit on a picture's whole raster, partial or not.
    const double ww = std::ceil(b.w * std::abs(g.scaleX)) + 2,
                 hh = std::ceil(b.h * std::abs(g.scaleY)) + 2;
    const bool allowed = ww <= kMaxSide && hh <= kMaxSide && ww * hh <= kMaxRasterPixels;
    auto key = std::make_tuple(pic.get(), RasterCache::scaleKey(g.scaleX),
                               RasterCache::scaleKey(g.scaleY));
    if (svg && drawnOnWorkers(*svg) && shows && allowed && !invisibleTint(t) && std::isfinite(px) &&
        px > 0 && std::abs(g.x) < kFar && std::abs(g.y) < kFar && std::get<1>(key) != 0 &&
        std::get<2>(key) != 0 &&
        // A tinted layer whose copy is at hand needs nothing.
        (t.isIdentity() || !cache.findTinted(pic.get(), g.scaleX, g.scaleY, t))) {
      // Whole-pixel origin, as the frame places the layer: large pictures are drawn only
      // where they show, as the cache would.
      const IntRect visible{-item.originX, -item.originY, w, h};
      const bool cached = cache.find(pic.get(), g.scaleX, g.scaleY) != nullptr;
      RasterPtr base;
      Raster::Box full;
      bool partial = false;
      // A cached raster that no longer covers what shows is left to the frame to draw again.
      if (!cached || (!t.isIdentity() && (base = cache.findServing(pic, g.scaleX, g.scaleY, visible,
                                                                   &full, &partial)))) {
        auto [it, fresh] = seen.try_emplace(key, out.size());
        if (fresh) {
          Miss m;
          m.picture = pic;
          m.sx = g.scaleX;
          m.sy = g.scaleY;
          m.visible = visible;
          m.base = base;
          m.full = full;  // a cached raster's copies are as partial as it is
          m.partial = partial;
          if (!cached)
            if (const RasterShelf::Item* s = cache.shelved(pic, g.scaleX, g.scaleY, visible)) {
              m.shelved = s->packed;
              m.full = s->full;
              m.partial = s->partial;
            }
          out.push_back(std::move(m));
        }
        Miss& m = out[it->second];
        if (t.isIdentity())
          m.plainShows = true;
        else if (std::find(m.tints.begin(), m.tints.end(), t) == m.tints.end())
          m.tints.push_back(t);
      }
    }
  }
}

// About how many pixels drawing the picture's raster at (sx, sy) covers: what shows of it on
// the screen `visible` (in the raster's scaled local pixels), the part a large one is drawn as.
double drawnPixels(const engine::Rect& b, double sx, double sy, const Raster::Box& visible) {
  double x0 = b.x * sx, x1 = b.right() * sx, y0 = b.y * sy, y1 = b.bottom() * sy;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  const double w = std::min(x1, 0.0 + visible.x + visible.w) - std::max(x0, 0.0 + visible.x);
  const double h = std::min(y1, 0.0 + visible.y + visible.h) - std::max(y0, 0.0 + visible.y);
  return w > 0 && h > 0 ? w * h : 0.0;
}

// At most what drawing the miss keeps of one copy: its picture's extent at its scale, cut to the
// screen.
std::size_t copyBytes(const Miss& m, int w, int h) {
  const engine::Rect b = m.picture->bounds();
  const double pw = std::min(std::ceil(b.w * std::abs(m.sx)) + 2, static_cast<double>(w));
  const double ph = std::min(std::ceil(b.h * std::abs(m.sy)) + 2, static_cast<double>(h));
  return static_cast<std::size_t>(pw * ph * 4);
}

bool tintsOnly(const Miss& m) { return !m.plainShows && !m.tints.empty(); }

// Room first: what the frame does not reuse goes before the new rasters come, as far as they
// need (at most the screen's worth of each, once per tint). Then the plain rasters drawn only
// to be tinted are kept in what room is left beside all that, decided here, in the order the
// misses are drawn, so the same scene keeps the same rasters however the threads run.
void makeRoom(RasterCache& cache, std::vector<Miss>& misses, const std::vector<std::size_t>& order,
              int w, int h) {
  std::size_t coming = 0;
  for (const Miss& m : misses) {
    const std::size_t copies = m.tints.size() + (!m.base && (m.plainShows || m.tints.empty()));
    coming += copyBytes(m, w, h) * copies;
  }
  const std::size_t aheadBefore = cache.aheadBytes();
  cache.setAheadBytes(aheadBefore + coming);
  cache.trim();
  const long long spare = static_cast<long long>(cache.rasterBytes() + cache.tintedBytes()) -
                          static_cast<long long>(cache.inUseBytes());
  long long room = static_cast<long long>(cache.budgetBytes()) - spare;
  cache.setAheadBytes(aheadBefore);
  for (std::size_t i : order) {
    Miss& m = misses[i];
    if (m.base || !tintsOnly(m)) continue;
    const auto bytes = static_cast<long long>(copyBytes(m, w, h));
    m.keepPlain = room >= bytes;
    if (m.keepPlain) room -= bytes;
  }
}

// The largest first: drawn last, one of them would keep the frame waiting alone while the
// other workers have nothing left to draw. Tinting or unpacking a raster costs a small part of
// drawing one.
std::vector<std::size_t> largestFirst(const std::vector<Miss>& misses) {
  std::vector<std::size_t> order(misses.size());
  std::vector<double> size(misses.size());
  for (std::size_t i = 0; i < misses.size(); ++i) {
    const Miss& m = misses[i];
    order[i] = i;
    const double tints = static_cast<double>(std::max<std::size_t>(m.tints.size(), 1));
    size[i] = m.base      ? m.base->width() * (m.base->height() / 16.0) * tints
              : m.shelved ? static_cast<double>(m.shelved->box().area()) / 16.0 * tints
                          : drawnPixels(m.picture->bounds(), m.sx, m.sy, m.visible);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&size](std::size_t a, std::size_t b) { return size[a] > size[b]; });
  return order;
}

// One piece of the work: a miss, or one block of a shelved one (a large one is unpacked by
// several workers at once).
struct Job {
  std::size_t miss;
  std::size_t block = 0;
};

// The frame's misses drawn, unpacked and tinted on the app's kept workers. The workers only
// read the pictures; the cache is filled on the calling thread afterwards.
class MissWork {
 public:
  MissWork(std::vector<Miss>& misses, const std::vector<std::size_t>& order,
           const RenderPolicy& policy)
      : misses_(misses),
        blocksLeft_(new std::atomic<std::size_t>[misses.size()]),
        unpackFailed_(new std::atomic<bool>[misses.size()]),
        drawing_(policy.drawingRoomBytes) {
    for (std::size_t i : order) {
      Miss& m = misses_[i];
      const std::size_t blocks = m.shelved ? m.shelved->blocks() : 1;
      if (m.shelved) m.unpacking = m.shelved->memory();
      blocksLeft_[i] = blocks;
      unpackFailed_[i] = false;
      for (std::size_t b = 0; b < blocks; ++b) jobs_.push_back({i, b});
    }
  }

  void run() {
    engine::WorkerPool::shared().run(jobs_.size(), [this](std::size_t j) { doJob(jobs_[j]); });
  }

 private:
  static void tintAll(Miss& m, const Raster& from) {
    for (const engine::ColorTransform& t : m.tints) m.tinted.push_back(tintedCopy(from, t));
  }

  void doJob(const Job& job) {
    Miss& m = misses_[job.miss];
    if (m.shelved) {
      unpack(job.miss, job.block);
    } else if (m.base) {
      // The trim before may have let the cache drop it: then it goes now, not once every
      // other miss is done, and a single tint takes its pixels instead of a copy.
      if (m.tints.size() == 1 && !m.plainShows) {
        m.tinted.push_back(tintedInstead(std::move(m.base), m.tints[0]));
      } else {
        tintAll(m, *m.base);
        m.base.reset();
      }
    } else {
      draw(m);
    }
  }

  void draw(Miss& m) {
    // The scale the cache keys on, so the raster is the one it would have made.
    const auto* svg = static_cast<const art::SvgPicture*>(m.picture.get());
    const double qx = static_cast<double>(RasterCache::scaleKey(m.sx)) / 65536.0,
                 qy = static_cast<double>(RasterCache::scaleKey(m.sy)) / 65536.0;
    try {
      const art::SvgPicture::PixelRect all = svg->extent(qx, qy);
      m.full = {all.x, all.y, all.w, all.h};
      if (m.full.w <= 0) return;
      const Raster::Box part = drawnPart(m.full, m.visible, &m.partial);
      if (part.w <= 0) return;
      DrawingSlot slot(drawing_, static_cast<std::size_t>(part.area()) * 4);
      art::SvgPicture::Raster r = svg->rasterize(qx, qy, {part.x, part.y, part.w, part.h});
      auto& px = r.bitmap.pixels;
      if (r.bitmap.empty() ||
          px.size() != static_cast<std::size_t>(r.bitmap.width) * r.bitmap.height)
        return;
      if (tintsOnly(m) && m.tints.size() == 1 && !m.keepPlain) {
        // No room to keep the plain one: tinted where it lies (alpha, and so coverage, is
        // the same as a copy's).
        applyColorTransform(px.data(), px.data(), px.size(), m.tints[0]);
        m.tinted.push_back(std::make_shared<Raster>(std::move(r.bitmap), r.originX, r.originY));
        return;
      }
      m.made = std::make_shared<Raster>(std::move(r.bitmap), r.originX, r.originY);
      slot.giveBack();  // kept in pieces now, if at all
      tintAll(m, *m.made);
      if (tintsOnly(m) && !m.keepPlain) m.made.reset();
    } catch (const std::exception&) {
      // Left to the cache, which keeps the failure.
    }
  }

  // Block `b` of a shelved miss; whoever unpacks its last block makes the raster and its tints.
  void unpack(std::size_t i, std::size_t b) {
    Miss& m = misses_[i];
    if (!m.shelved->unpackBlock(b, m.unpacking)) unpackFailed_[i] = true;
    if (blocksLeft_[i].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (!unpackFailed_[i]) m.made = m.shelved->made(std::move(m.unpacking));
    m.unpacking = {};
    if (!m.made) {
      m.shelved.reset();
      draw(m);
      return;
    }
    tintAll(m, *m.made);
    if (tintsOnly(m) && !m.keepPlain) m.made.reset();
  }

  std::vector<Miss>& misses_;
  std::vector<Job> jobs_;
  // Per miss: its blocks still to unpack, and whether one failed.
  const std::unique_ptr<std::atomic<std::size_t>[]> blocksLeft_;
  const std::unique_ptr<std::atomic<bool>[]> unpackFailed_;
  DrawingRoom drawing_;
};

int insertAll(RasterCache& cache, std::vector<Miss>& misses) {
  int made = 0;
  for (Miss& m : misses) {
    if (m.made) {
      // Shown only tinted, the plain raster is no part of the frame: it stays only as long as
      // the shares have room, so a frame of new tints does not hold both.
      cache.insert(m.picture, m.sx, m.sy, m.made, m.full, m.partial, tintsOnly(m), m.shelved);
      if (!m.shelved) ++made;
    }
    for (std::size_t k = 0; k < m.tinted.size(); ++k)
      if (m.tinted[k])
        cache.insertTinted(m.picture, m.sx, m.sy, m.tints[k], std::move(m.tinted[k]), m.full,
                           m.partial);
  }
  return made;
}

}  // namespace

int rasterizeMissesInParallel(RasterCache& cache, const DrawList& list, int w, int h) {
  std::vector<Miss> misses;
  std::map<MissKey, std::size_t> seen;
  for (std::uint32_t i : list.shown()) collect(cache, list.items()[i], w, h, misses, seen);
  if (misses.size() < kWorthThreads) return 0;
  const std::vector<std::size_t> order = largestFirst(misses);
  makeRoom(cache, misses, order, w, h);
  MissWork(misses, order, renderPolicy(w, h)).run();
  return insertAll(cache, misses);
}

}  // namespace render

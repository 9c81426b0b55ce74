#include "render/parallel_misses.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

#include "art/svg_picture.h"
#include "engine/worker_pool.h"
#include "render/color_transform_apply.h"
#include "render/drawing_room.h"
#include "render/packed_raster.h"

namespace render {
namespace {

// Fewer than this: one thread draws them at once anyway.
constexpr std::size_t kWorthThreads = 3;
// Nodes placed farther off than this are left to the cache.
constexpr double kFar = 1 << 28;
constexpr double kMaxRasterPixels = 64.0 * 1024 * 1024, kMaxSide = 32767;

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
};

// One piece of the work: a miss, or one block of a shelved one (a large one is unpacked by
// several workers at once).
struct Job {
  std::size_t miss;
  std::size_t block = 0;
};

using MissKey = std::tuple<const engine::Picture*, std::int64_t, std::int64_t>;

void collect(RasterCache& cache, const DrawItem& item, int w, int h, std::vector<Miss>& out,
             std::map<MissKey, std::size_t>& seen) {
  const engine::Placement& g = item.placement;
  const engine::ColorTransform& t = item.tint;
  if (const auto& pic = item.node->picture()) {
    const auto* svg = dynamic_cast<const art::SvgPicture*>(pic.get());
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
    if (svg && shows && allowed && !invisibleTint(t) && std::isfinite(px) && px > 0 &&
        std::abs(g.x) < kFar && std::abs(g.y) < kFar && std::get<1>(key) != 0 &&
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

}  // namespace

int rasterizeMissesInParallel(RasterCache& cache, const DrawList& list, int w, int h) {
  std::vector<Miss> misses;
  std::map<MissKey, std::size_t> seen;
  for (std::uint32_t i : list.shown()) collect(cache, list.items()[i], w, h, misses, seen);
  if (misses.size() < kWorthThreads) return 0;

  // Room first: what the frame does not reuse goes before the new rasters come, as far as
  // they need (at most the screen's worth of each, once per tint).
  std::size_t coming = 0;
  for (const Miss& m : misses) {
    const engine::Rect b = m.picture->bounds();
    const double pw = std::min(std::ceil(b.w * std::abs(m.sx)) + 2, static_cast<double>(w));
    const double ph = std::min(std::ceil(b.h * std::abs(m.sy)) + 2, static_cast<double>(h));
    // A plain raster only to be tinted is kept in what room is left (below).
    const std::size_t copies = m.tints.size() + (!m.base && (m.plainShows || m.tints.empty()));
    coming += static_cast<std::size_t>(pw * ph * 4) * copies;
  }
  const std::size_t aheadBefore = cache.aheadBytes();
  cache.setAheadBytes(aheadBefore + coming);
  cache.trim();
  // Plain rasters drawn only to be tinted are kept in what room is left beside all that.
  const long long spare = static_cast<long long>(cache.rasterBytes() + cache.tintedBytes()) -
                          static_cast<long long>(cache.inUseBytes());
  std::atomic<long long> room{static_cast<long long>(cache.budgetBytes()) - spare};
  cache.setAheadBytes(aheadBefore);

  // The workers only read the pictures; the cache is filled on this thread afterwards.
  const unsigned threads = std::clamp<unsigned>(engine::coreCount(), 1, 8);
  // The largest first: drawn last, one of them would keep the frame waiting alone while the
  // other workers have nothing left to draw.
  std::vector<std::size_t> order(misses.size());
  std::vector<double> size(misses.size());
  for (std::size_t i = 0; i < misses.size(); ++i) {
    const Miss& m = misses[i];
    order[i] = i;
    // Tinting a cached raster costs a small part of drawing one.
    // Unpacking costs about as little.
    const double tints = static_cast<double>(std::max<std::size_t>(m.tints.size(), 1));
    size[i] = m.base      ? m.base->width() * (m.base->height() / 16.0) * tints
              : m.shelved ? static_cast<double>(m.shelved->box().area()) / 16.0 * tints
                          : drawnPixels(m.picture->bounds(), m.sx, m.sy, m.visible);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&size](std::size_t a, std::size_t b) { return size[a] > size[b]; });
  std::vector<Job> jobs;
  // Per miss: its blocks still to unpack, and whether one failed.
  const std::unique_ptr<std::atomic<std::size_t>[]> blocksLeft(
      new std::atomic<std::size_t>[misses.size()]);
  const std::unique_ptr<std::atomic<bool>[]> unpackFailed(new std::atomic<bool>[misses.size()]);
  for (std::size_t i : order) {
    Miss& m = misses[i];
    const std::size_t blocks = m.shelved ? m.shelved->blocks() : 1;
    if (m.shelved) m.unpacking = m.shelved->memory();
    blocksLeft[i] = blocks;
    unpackFailed[i] = false;
    for (std::size_t b = 0; b < blocks; ++b) jobs.push_back({i, b});
  }
  std::atomic<std::size_t> next{0};
  // All of them at once beside their copies would double what a frame of new tints holds.
  auto claim = [&room](std::size_t n) {
    const auto bytes = static_cast<long long>(n);
    if (room.fetch_sub(bytes) >= bytes) return true;
    room.fetch_add(bytes);
    return false;
  };
  auto tintAll = [](Miss& m, const Raster& from) {
    for (const engine::ColorTransform& t : m.tints) m.tinted.push_back(tintedCopy(from, t));
  };
  // Bitmaps being drawn are whole until their raster keeps them in pieces: eight workers each
  // drawing a zoomed part for a large screen held over 20 MB at once, the monkey's peak. At
  // 8 MB the first sight of a new doll got slower, at 12 MB it did not.
  DrawingRoom drawing(std::size_t{12} << 20);
  auto draw = [&](Miss& m) {
    const auto* svg = static_cast<const art::SvgPicture*>(m.picture.get());
    // The scale the cache keys on, so the raster is the one it would have made.
    const double qx = static_cast<double>(RasterCache::scaleKey(m.sx)) / 65536.0,
                 qy = static_cast<double>(RasterCache::scaleKey(m.sy)) / 65536.0;
    try {
      const art::SvgPicture::PixelRect all = svg->extent(qx, qy);
      m.full = {all.x, all.y, all.w, all.h};
      if (m.full.w <= 0) return;
      const Raster::Box part = drawnPart(m.full, m.visible, &m.partial);
      if (part.w <= 0) return;
      DrawingSlot slot(drawing, static_cast<std::size_t>(part.area()) * 4);
      art::SvgPicture::Raster r = svg->rasterize(qx, qy, {part.x, part.y, part.w, part.h});
      auto& px = r.bitmap.pixels;
      if (r.bitmap.empty() ||
          px.size() != static_cast<std::size_t>(r.bitmap.width) * r.bitmap.height)
        return;
      const bool tintsOnly = !m.plainShows && !m.tints.empty();
      if (tintsOnly && m.tints.size() == 1 && !claim(px.size() * 4)) {
        // No room to keep the plain one: tinted where it lies (alpha, and so coverage, is
        // the same as a copy's).
        applyColorTransform(px.data(), px.data(), px.size(), m.tints[0]);
        m.tinted.push_back(std::make_shared<Raster>(std::move(r.bitmap), r.originX, r.originY));
        return;
      }
      m.made = std::make_shared<Raster>(std::move(r.bitmap), r.originX, r.originY);
      slot.giveBack();  // kept in pieces now, if at all
      tintAll(m, *m.made);
      if (tintsOnly && m.tints.size() > 1 && !claim(m.made->bytes())) m.made.reset();
    } catch (const std::exception&) {
      // Left to the cache, which keeps the failure.
    }
  };
  // Block `b` of a shelved miss; whoever unpacks its last block makes the raster and its tints.
  auto unpack = [&](std::size_t i, std::size_t b) {
    Miss& m = misses[i];
    if (!m.shelved->unpackBlock(b, m.unpacking)) unpackFailed[i] = true;
    if (blocksLeft[i].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (!unpackFailed[i]) m.made = m.shelved->made(std::move(m.unpacking));
    m.unpacking = {};
    if (!m.made) {
      m.shelved.reset();
      draw(m);
      return;
    }
    tintAll(m, *m.made);
    if (!m.plainShows && !m.tints.empty() && !claim(m.made->bytes())) m.made.reset();
  };
  auto work = [&] {
    for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();) {
      Miss& m = misses[jobs[j].miss];
      if (m.shelved) {
        unpack(jobs[j].miss, jobs[j].block);
        continue;
      }
      if (m.base) {
        // The trim before may have let the cache drop it: then it goes now, not once every
        // other miss is done, and a single tint takes its pixels instead of a copy.
        if (m.tints.size() == 1 && !m.plainShows) {
          m.tinted.push_back(tintedInstead(std::move(m.base), m.tints[0]));
        } else {
          tintAll(m, *m.base);
          m.base.reset();
        }
        continue;
      }
      draw(m);
    }
  };
  // Threads of its own, not the shared pool's: drawn on kept threads, the monkey's peak held
  // 3-4 MB more.
  std::vector<std::thread> pool;
  const unsigned n = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
  for (unsigned t = 1; t < n; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  int made = 0;
  for (Miss& m : misses) {
    if (m.made) {
      // Shown only tinted, the plain raster is no part of the frame: it stays only as long as
      // the shares have room, so a frame of new tints does not hold both.
      cache.insert(m.picture, m.sx, m.sy, m.made, m.full, m.partial,
                   !m.plainShows && !m.tints.empty(), m.shelved);
      if (!m.shelved) ++made;
    }
    for (std::size_t k = 0; k < m.tinted.size(); ++k)
      if (m.tinted[k])
        cache.insertTinted(m.picture, m.sx, m.sy, m.tints[k], std::move(m.tinted[k]), m.full,
                           m.partial);
  }
  return made;
}

}  // namespace render

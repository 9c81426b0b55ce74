#include "render/parallel_misses.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "art/svg_picture.h"

namespace render {
namespace {

// Fewer than this: one thread draws them at once anyway.
constexpr std::size_t kWorthThreads = 3;
// Nodes placed farther off than this are left to the cache.
constexpr double kFar = 1 << 28;
constexpr double kMaxRasterPixels = 64.0 * 1024 * 1024, kMaxSide = 32767;

struct Miss {
  std::shared_ptr<const engine::Picture> picture;
  double sx, sy;
  Raster::Box visible;  // the screen, in the raster's scaled local pixels
  RasterPtr made;
  Raster::Box full;
  bool partial = false;
};

void collect(RasterCache& cache, const engine::Node& node, const engine::Placement& parentG,
             const engine::ColorTransform& parentT, int w, int h, std::vector<Miss>& out,
             std::set<std::tuple<const engine::Picture*, std::int64_t, std::int64_t>>& seen) {
  if (!node.visible()) return;
  const engine::Placement g = node.placement().then(parentG);
  const engine::ColorTransform t = node.drawnTint().then(parentT);
  if (const auto& pic = node.picture()) {
    const auto* svg = dynamic_cast<const art::SvgPicture*>(pic.get());
    const engine::Rect b = pic->bounds();
    const engine::Rect on = g.apply(b);
    const bool shows = !b.empty() && on.right() > 0 && on.bottom() > 0 && on.x < w && on.y < h;
    const double px = std::abs(b.w * g.scaleX) * std::abs(b.h * g.scaleY);
    // The cache's own limit on a picture's whole raster, partial or not.
    const double ww = std::ceil(b.w * std::abs(g.scaleX)) + 2,
                 hh = std::ceil(b.h * std::abs(g.scaleY)) + 2;
    const bool allowed = ww <= kMaxSide && hh <= kMaxSide && ww * hh <= kMaxRasterPixels;
    if (svg && shows && allowed && std::isfinite(px) && px > 0 && std::abs(g.x) < kFar &&
        std::abs(g.y) < kFar && !cache.find(pic.get(), g.scaleX, g.scaleY) &&
        // A tinted layer whose copy is at hand needs no plain raster, an invisible one none.
        !(t.alphaOffset < 0.5 && t.alphaMultiplier * 255 + t.alphaOffset < 0.5) &&
        (t.isIdentity() || !cache.findTinted(pic.get(), g.scaleX, g.scaleY, t))) {
      auto key = std::make_tuple(pic.get(), RasterCache::scaleKey(g.scaleX),
                                 RasterCache::scaleKey(g.scaleY));
      // Whole-pixel origin, as the frame places the layer: large pictures are drawn only
      // where they show, as the cache would.
      const int ox = static_cast<int>(std::floor(g.x + 0.5)),
                oy = static_cast<int>(std::floor(g.y + 0.5));
      if (std::get<1>(key) != 0 && std::get<2>(key) != 0 && seen.insert(key).second)
        out.push_back({pic, g.scaleX, g.scaleY, {-ox, -oy, w, h}, nullptr, {}, false});
    }
  }
  for (std::size_t i = 0; i < node.childCount(); ++i)
    collect(cache, *node.childAt(i), g, t, w, h, out, seen);
}

}  // namespace

int rasterizeMissesInParallel(RasterCache& cache, const engine::Node& root, int w, int h) {
  std::vector<Miss> misses;
  std::set<std::tuple<const engine::Picture*, std::int64_t, std::int64_t>> seen;
  const engine::Placement above =
      root.parent() ? root.parent()->globalPlacement() : engine::Placement{};
  engine::ColorTransform tintAbove;
  for (const engine::Node* p = root.parent(); p; p = p->parent())
    tintAbove = tintAbove.then(p->tint());
  collect(cache, root, above, tintAbove, w, h, misses, seen);
  if (misses.size() < kWorthThreads) return 0;

  // The workers only read the pictures; the cache is filled on this thread afterwards.
  const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 8);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < misses.size();) {
      Miss& m = misses[i];
      const auto* svg = static_cast<const art::SvgPicture*>(m.picture.get());
      // The scale the cache keys on, so the raster is the one it would have made.
      const double qx = static_cast<double>(RasterCache::scaleKey(m.sx)) / 65536.0,
                   qy = static_cast<double>(RasterCache::scaleKey(m.sy)) / 65536.0;
      try {
        const art::SvgPicture::PixelRect all = svg->extent(qx, qy);
        m.full = {all.x, all.y, all.w, all.h};
        if (m.full.w <= 0) continue;
        const Raster::Box part = drawnPart(m.full, m.visible, &m.partial);
        if (part.w <= 0) continue;
        art::SvgPicture::Raster r = svg->rasterize(qx, qy, {part.x, part.y, part.w, part.h});
        if (!r.bitmap.empty() &&
            r.bitmap.pixels.size() == static_cast<std::size_t>(r.bitmap.width) * r.bitmap.height)
          m.made = std::make_shared<Raster>(std::move(r.bitmap), r.originX, r.originY);
      } catch (const std::exception&) {
        // Left to the cache, which keeps the failure.
      }
    }
  };
  std::vector<std::thread> pool;
  const unsigned n = std::min<unsigned>(threads, static_cast<unsigned>(misses.size()));
  for (unsigned t = 1; t < n; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  int made = 0;
  for (Miss& m : misses)
    if (m.made) {
      cache.insert(m.picture, m.sx, m.sy, std::move(m.made), m.full, m.partial);
      ++made;
    }
  return made;
}

}  // namespace render

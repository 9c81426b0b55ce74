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
// Larger rasters are left to the cache, which draws only the part on screen.
constexpr double kMaxPixels = 1 << 20;

struct Miss {
  std::shared_ptr<const engine::Picture> picture;
  double sx, sy;
  RasterPtr made;
};

void collect(RasterCache& cache, const engine::Node& node, const engine::Placement& parentG,
             int w, int h, std::vector<Miss>& out,
             std::set<std::tuple<const engine::Picture*, std::int64_t, std::int64_t>>& seen) {
  if (!node.visible()) return;
  const engine::Placement g = node.placement().then(parentG);
  if (const auto& pic = node.picture()) {
    const auto* svg = dynamic_cast<const art::SvgPicture*>(pic.get());
    const engine::Rect b = pic->bounds();
    const engine::Rect on = g.apply(b);
    const bool shows = !b.empty() && on.right() > 0 && on.bottom() > 0 && on.x < w && on.y < h;
    const double px = std::abs(b.w * g.scaleX) * std::abs(b.h * g.scaleY);
    if (svg && shows && std::isfinite(px) && px > 0 && px <= kMaxPixels &&
        !cache.find(pic.get(), g.scaleX, g.scaleY)) {
      auto key = std::make_tuple(pic.get(), RasterCache::scaleKey(g.scaleX), RasterCache::scaleKey(g.scaleY));
      if (std::get<1>(key) != 0 && std::get<2>(key) != 0 && seen.insert(key).second)
        out.push_back({pic, g.scaleX, g.scaleY, nullptr});
    }
  }
  for (std::size_t i = 0; i < node.childCount(); ++i)
    collect(cache, *node.childAt(i), g, w, h, out, seen);
}

}  // namespace

int rasterizeMissesInParallel(RasterCache& cache, const engine::Node& root, int w, int h) {
  std::vector<Miss> misses;
  std::set<std::tuple<const engine::Picture*, std::int64_t, std::int64_t>> seen;
  const engine::Placement above = root.parent() ? root.parent()->globalPlacement() : engine::Placement{};
  collect(cache, root, above, w, h, misses, seen);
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
        art::SvgPicture::Raster r = svg->rasterize(qx, qy);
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
      cache.insert(m.picture, m.sx, m.sy, std::move(m.made));
      ++made;
    }
  return made;
}

}  // namespace render

#include "render/prewarm.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "art/svg_picture.h"

namespace render {
namespace {

// The limits the cache puts on a raster it makes itself.
constexpr double kMaxRasterPixels = 64.0 * 1024 * 1024;
constexpr double kMaxRasterSide = 32767;

// Checks both ends of the alpha range: a transparent pixel gets the offset, an opaque one 255
// times the multiplier plus the offset. If both stay below half a step, so does everything
// between. A multiplier of 0.001 gives 0.255, so it counts as invisible.
bool invisibleTint(const engine::ColorTransform& t) {
  return t.alphaOffset < 0.5 && t.alphaMultiplier * 255 + t.alphaOffset < 0.5;
}

// The scale the cache key stands for, so a job draws exactly what its key promises: key 98304
// gives 1.5.
double quantized(double s) { return static_cast<double>(RasterCache::scaleKey(s)) / 65536.0; }

}  // namespace

Prewarmer::Prewarmer(RasterCache& cache, unsigned threads) : cache_(cache), threadCount_(threads) {
  // Zero means choose here. A reported core count of 0 or 1 is raised to 2 and gives one worker, 4
  // gives three, and 16 gives the cap of eight.
  if (threadCount_ == 0) {
    // Leave a core to the thread that draws and handles events; a few workers are plenty.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    threadCount_ = std::min(8u, cores - 1);
  }
}

Prewarmer::~Prewarmer() {
  {
    // Set under the lock, so a worker between testing its condition and falling asleep cannot miss
    // it. Queued jobs are dropped, but a raster already being drawn is finished before its thread
    // joins.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

void Prewarmer::startWorkers() {
  // Called with the mutex held. The threads start with the first queued job and live until the
  // destructor.
  if (!workers_.empty()) return;
  for (unsigned i = 0; i < threadCount_; ++i) workers_.emplace_back([this] { work(); });
}

void Prewarmer::prepare(const engine::Node& root, double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  std::vector<std::shared_ptr<Job>> fresh;
  // Effective placement and tint as the frame will have them, the node's ancestors included.
  const engine::Placement above =
      root.parent() ? root.parent()->globalPlacement() : engine::Placement{};
  engine::ColorTransform tintAbove;
  for (const engine::Node* p = root.parent(); p; p = p->parent())
    tintAbove = tintAbove.then(p->tint());

  auto visit = [&](auto&& self, const engine::Node& n, const engine::Placement& parentG,
                   const engine::ColorTransform& parentT) -> void {
    // A hidden node ends the walk for its whole subtree, whereas an invisible tint below skips
    // only the node's own picture.
    if (!n.visible()) return;
    const engine::Placement g = n.placement().then(parentG);
    const engine::ColorTransform t = n.tint().then(parentT);
    if (const auto& pic = n.picture(); pic && !invisibleTint(t)) {
      if (const auto* svg = dynamic_cast<const art::SvgPicture*>(pic.get())) {
        const double sx = quantized(g.scaleX * factor), sy = quantized(g.scaleY * factor);
        const Key key{pic.get(), RasterCache::scaleKey(sx), RasterCache::scaleKey(sy)};
        const engine::Rect b = svg->bounds();
        const double w = std::ceil(b.w * std::abs(sx)) + 2, h = std::ceil(b.h * std::abs(sy)) + 2;
        // A scale that rounds to key zero has nothing to draw. The limits are inclusive: 8192 by
        // 8192 is exactly the pixel maximum and passes. A job already in the map, even a finished
        // one not yet collected, is not made twice.
        if (sx != 0 && sy != 0 && !b.empty() && w <= kMaxRasterSide && h <= kMaxRasterSide &&
            w * h <= kMaxRasterPixels && !cache_.find(pic.get(), sx, sy) && !jobs_.count(key)) {
          auto job = std::make_shared<Job>();
          job->picture = pic;
          job->sx = sx;
          job->sy = sy;
          job->fromSx = g.scaleX;
          job->fromSy = g.scaleY;
          job->pixels = w * h;
          jobs_.emplace(key, job);
          fresh.push_back(std::move(job));
        }
      }
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) self(self, *n.childAt(i), g, t);
  };
  {
    std::lock_guard<std::mutex> lock(mutex_);
    visit(visit, root, above, tintAbove);
  }
  if (fresh.empty()) return;
  makeStandIns(fresh);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.insert(queue_.end(), fresh.begin(), fresh.end());
    std::stable_sort(queue_.begin(), queue_.end(),
                     [](const auto& a, const auto& b) { return a->pixels > b->pixels; });
    startWorkers();
  }
  wake_.notify_all();
}

// The frame right after the event draws the stand-ins, so they are made now, side by side.
void Prewarmer::makeStandIns(std::vector<std::shared_ptr<Job>>& jobs) {
  std::vector<std::pair<Job*, RasterPtr>> todo;
  for (const auto& job : jobs)
    if (RasterPtr old = cache_.find(job->picture.get(), job->fromSx, job->fromSy))
      todo.emplace_back(job.get(), std::move(old));
  std::sort(todo.begin(), todo.end(),
            [](const auto& a, const auto& b) { return a.first->pixels > b.first->pixels; });
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i; (i = next++) < todo.size();) {
      Job& job = *todo[i].first;
      // Both scales carry the same sign, so a mirrored picture still gets a positive ratio: -3
      // over -2 is 1.5.
      job.standIn = resampleNearest(*todo[i].second, job.sx / job.fromSx, job.sy / job.fromSy);
    }
  };
  std::vector<std::thread> helpers;
  // The calling thread takes a share too, so three rasters need two helpers. With nothing to do,
  // zero is subtracted, as the unsigned count would otherwise wrap around.
  const std::size_t extra = std::min<std::size_t>(threadCount_, todo.size()) - (todo.empty() ? 0 : 1);
  for (std::size_t k = 0; k < extra; ++k) helpers.emplace_back(run);
  run();
  for (auto& t : helpers) t.join();
}

void Prewarmer::work() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = queue_.front();
      queue_.pop_front();
      ++running_;
    }
    // The picture guards its own parser; only these workers and the owner's thread draw it.
    RasterPtr made;
    try {
      const auto& svg = static_cast<const art::SvgPicture&>(*job->picture);
      art::SvgPicture::Raster r = svg.rasterize(job->sx, job->sy);
      if (!r.bitmap.empty() &&
          r.bitmap.pixels.size() == static_cast<std::size_t>(r.bitmap.width) * r.bitmap.height)
        made = std::make_shared<Raster>(std::move(r.bitmap), r.originX, r.originY);
    } catch (const std::exception&) {
      made = nullptr;  // left to the cache, which keeps the failure
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --running_;
      // Result and flag change under one lock, so whoever sees the job done also sees its raster.
      // A failed drawing is done as well, with a null result, and so releases those waiting for
      // it.
      job->result = std::move(made);
      job->done = true;
    }
    finished_.notify_all();
  }
}

// Returns true when any job ended, even if its drawing failed and nothing was inserted. The cache
// is filled after the lock is released.
bool Prewarmer::collect() {
  std::vector<std::shared_ptr<Job>> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end();) {
      if (it->second->done) {
        done.push_back(std::move(it->second));
        it = jobs_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const auto& job : done)
    if (job->result) cache_.insert(job->picture, job->sx, job->sy, job->result);
  return !done.empty();
}

void Prewarmer::finish() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] {
      return std::all_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return j.second->done; });
    });
  }
  collect();
}

// Stays true for finished jobs until they are collected.
bool Prewarmer::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !jobs_.empty();
}

RasterPtr Prewarmer::standIn(const std::shared_ptr<const engine::Picture>& picture, double sx,
                             double sy) {
  std::shared_ptr<Job> job;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (jobs_.empty()) return nullptr;
    auto it = jobs_.find(Key{picture.get(), RasterCache::scaleKey(sx), RasterCache::scaleKey(sy)});
    if (it == jobs_.end() || it->second->picture != picture) return nullptr;
    // This shared copy keeps the job alive once the lock is released, even if collecting takes it
    // out of the map.
    job = it->second;
    if (job->done) return job->result;
    if (job->standIn) return job->standIn;
  }
  if (RasterPtr old = cache_.find(picture.get(), job->fromSx, job->fromSy)) {
    RasterPtr made = resampleNearest(*old, sx / job->fromSx, sy / job->fromSy);
    std::lock_guard<std::mutex> lock(mutex_);
    job->standIn = made;
    return made;
  }
  // Nothing to stand in with: wait for this one raster rather than draw it twice at once.
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return job->done; });
  return job->result;
}

RasterPtr resampleNearest(const Raster& src, double fx, double fy) {
  const engine::Bitmap& s = src.bitmap();
  if (s.empty() || !(fx > 0) || !(fy > 0) || !std::isfinite(fx) || !std::isfinite(fy))
    return nullptr;
  const int ox = static_cast<int>(std::floor(src.originX() * fx));
  const int oy = static_cast<int>(std::floor(src.originY() * fy));
  // Edges round outward, so the scaled area is fully covered. Origin -3 and width 10 at factor 1.5
  // span -4.5 to 10.5, giving origin -5 and width 16.
  const int w = std::max(1, static_cast<int>(std::ceil((src.originX() + s.width) * fx)) - ox);
  const int h = std::max(1, static_cast<int>(std::ceil((src.originY() + s.height) * fy)) - oy);
  if (static_cast<double>(w) * h > kMaxRasterPixels) return nullptr;
  std::vector<int> col(static_cast<std::size_t>(w));
  // Maps each output pixel's centre back to a source column. In the example above, column 0 lands
  // on source 0, but column 15 lands on 10, one past the end, and is clamped to 9.
  for (int i = 0; i < w; ++i)
    col[i] = std::clamp(static_cast<int>(std::floor((ox + i + 0.5) / fx)) - src.originX(), 0,
                        s.width - 1);
  engine::Bitmap out(w, h);
  int lastRow = -1;
  for (int y = 0; y < h; ++y) {
    const int sr = std::clamp(static_cast<int>(std::floor((oy + y + 0.5) / fy)) - src.originY(),
                              0, s.height - 1);
    std::uint32_t* d = out.pixels.data() + static_cast<std::size_t>(y) * w;
    // When enlarging, neighbouring rows often share a source row, and the row just written is
    // copied. The start value -1 matches no source row, so the first row never reads above the
    // buffer.
    if (sr == lastRow) {
      std::memcpy(d, d - w, static_cast<std::size_t>(w) * 4);
      continue;
    }
    const std::uint32_t* srow = s.pixels.data() + static_cast<std::size_t>(sr) * s.width;
    for (int i = 0; i < w; ++i) d[i] = srow[col[i]];
    lastRow = sr;
  }
  // The covered rectangle, resized with the pixels and a pixel in from each side to be safe.
  Raster::Box box;
  // Here the edges round inward, so that no partly covered pixel is claimed as opaque. A box over
  // all ten columns of the example becomes columns 2 to 13 of 16. Two pixels or fewer leave
  // nothing after the inset.
  if (const Raster::Box& b = src.opaqueBox(); b.w > 2 && b.h > 2) {
    const int l = static_cast<int>(std::ceil((src.originX() + b.x + 1) * fx)) - ox;
    const int r = static_cast<int>(std::floor((src.originX() + b.x + b.w - 1) * fx)) - ox;
    const int t = static_cast<int>(std::ceil((src.originY() + b.y + 1) * fy)) - oy;
    const int bo = static_cast<int>(std::floor((src.originY() + b.y + b.h - 1) * fy)) - oy;
    if (r > l && bo > t) box = {std::max(0, l), std::max(0, t), std::min(w, r) - std::max(0, l),
                                std::min(h, bo) - std::max(0, t)};
    if (box.w <= 0 || box.h <= 0) box = {};
  }
  return std::make_shared<Raster>(std::move(out), ox, oy, box);
}

}  // namespace render

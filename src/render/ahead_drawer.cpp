#include "render/ahead_drawer.h"

#include "render/nearest_resize.h"

#include <algorithm>
#include <cmath>

#include "art/svg_picture.h"
#include "engine/worker_pool.h"
#include "render/picture_kinds.h"
#include "render/render_policy.h"

namespace render {
namespace {

// The limits and edges the art puts on a raster it draws itself, so that a raster made here
// is, to a unit in the last place of a gradient, the one the cache would have made.
constexpr double kMaxRasterPixels = engine::kMaxBitmapPixels;
constexpr double kMaxRasterSide = engine::kMaxBitmapSide;
constexpr double kEdgeSlack = 1e-6;
// Bands of about this many pixels, and never more than this many per picture.
constexpr double kBandPixels = 256.0 * 1024;
constexpr int kMaxBands = 16;
// Nodes placed farther off than this are left to the cache.
constexpr double kFar = 1 << 28;

double quantized(double s) { return static_cast<double>(RasterCache::scaleKey(s)) / 65536.0; }

// Where the raster of ink `b` at (sx, sy) lies, in its scaled local pixels; empty when there
// is none to make.
IntRect rasterBox(const engine::Rect& b, double sx, double sy) {
  if (b.empty() || !std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return {};
  double ax = b.x * sx, bx = b.right() * sx, ay = b.y * sy, by = b.bottom() * sy;
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  double fx0 = std::floor(ax + kEdgeSlack), fx1 = std::ceil(bx - kEdgeSlack);
  double fy0 = std::floor(ay + kEdgeSlack), fy1 = std::ceil(by - kEdgeSlack);
  if (fx1 <= fx0) fx1 = fx0 + 1;
  if (fy1 <= fy0) fy1 = fy0 + 1;
  const double fw = fx1 - fx0, fh = fy1 - fy0;
  if (fw > kMaxRasterSide || fh > kMaxRasterSide || fw * fh > kMaxRasterPixels) return {};
  return {static_cast<int>(fx0), static_cast<int>(fy0), static_cast<int>(fw), static_cast<int>(fh)};
}

}  // namespace

// The cache gets the rasters in the order they were asked for, whatever their addresses, so
// that its trims, which break ties by that order, replay exactly.
void AheadDrawer::inQueuedOrder(std::vector<std::shared_ptr<Job>>& jobs) {
  std::sort(jobs.begin(), jobs.end(),
            [](const auto& a, const auto& b) { return a->queued < b->queued; });
}

AheadDrawer::AheadDrawer(RasterCache& cache, unsigned threads)
    : cache_(cache), threadCount_(threads) {
  if (threadCount_ == 0) {
    // Leave a core to the thread that draws and handles events; a few workers are plenty.
    const unsigned cores = std::max(2u, engine::coreCount());
    threadCount_ = std::min(8u, cores - 1);
  }
}

AheadDrawer::~AheadDrawer() {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  queue_.clear();
  finished_.wait(lock, [this] { return drainers_ == 0; });
}

// The bands are drawn by tasks on the app's kept workers, each taking bands until none is
// left (or the work is held again), as many as there are bands, up to the share of cores.
void AheadDrawer::startDrainers() {
  std::size_t more = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t wanted = std::min<std::size_t>(threadCount_, queue_.size());
    if (held_ || stopping_ || drainers_ >= wanted) return;
    more = wanted - drainers_;
    drainers_ += more;
  }
  for (std::size_t i = 0; i < more; ++i) engine::WorkerPool::shared().post([this] { drain(); });
}

void AheadDrawer::queue(const std::vector<Item>& items, int screenW, int screenH) {
  std::vector<std::shared_ptr<Job>> fresh;
  auto add = [&](const Item& in) {
    const DrawItem& item = in.item;
    const engine::Placement& g = item.placement;
    const engine::ColorTransform& t = item.tint;
    const auto& pic = in.picture;
    if (!pic || invisibleTint(t) || !(in.fromSx != 0) || !(in.fromSy != 0)) return;
    const auto* svg = vectorPicture(pic.get());
    if (!svg || !drawnOnWorkers(*svg)) return;
    const double sx = quantized(g.scaleX), sy = quantized(g.scaleY);
    const Key key{pic.get(), RasterCache::scaleKey(sx), RasterCache::scaleKey(sy)};
    IntRect box;
    // Layers are drawn at whole pixels, as the frame will place this one.
    const double lx = std::floor(g.x + 0.5), ly = std::floor(g.y + 0.5);
    IntRect part;
    bool partial = false;
    if (!cache_.find(pic.get(), sx, sy) && !jobs_.count(key) &&
        !(box = rasterBox(svg->bounds(), sx, sy)).empty() && std::abs(lx) < kFar &&
        std::abs(ly) < kFar &&
        !(part = drawnPart(box, {static_cast<int>(-lx), static_cast<int>(-ly), screenW, screenH},
                           &partial))
             .empty()) {
      auto job = std::make_shared<Job>();
      job->picture = pic;
      job->sx = sx;
      job->sy = sy;
      job->fromSx = in.fromSx;
      job->fromSy = in.fromSy;
      job->clipX0 = -lx;
      job->clipY0 = -ly;
      job->clipX1 = screenW - lx;
      job->clipY1 = screenH - ly;
      // Only what will show is drawn ahead, as the cache would draw it.
      job->full = box;
      job->partial = partial;
      job->x0 = part.x;
      job->y0 = part.y;
      job->width = part.w;
      job->height = part.h;
      job->pixels = static_cast<double>(part.area());
      const int bands = std::clamp(static_cast<int>(std::ceil(job->pixels / kBandPixels)), 1,
                                   std::min(kMaxBands, part.h));
      job->rowsPerBand = (part.h + bands - 1) / bands;
      job->queued = ++queuedCount_;
      job->bands = job->bandsLeft = (part.h + job->rowsPerBand - 1) / job->rowsPerBand;
      jobs_.emplace(key, job);
      fresh.push_back(std::move(job));
    }
    if (auto it = jobs_.find(key); it != jobs_.end() && it->second->picture == pic) {
      Job& job = *it->second;
      if (t.isIdentity())
        job.plainShows = true;
      else if (std::find(job.tints.begin(), job.tints.end(), t) == job.tints.end())
        job.tints.push_back(t);
    }
  };
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Item& item : items) add(item);
  }
  if (fresh.empty()) return;
  room_.setBound(renderPolicy(screenW, screenH).drawingRoomBytes);
  cache_.setAheadBytes(heldBytes());
  cache_.trim();  // between frames: the last frame's rasters are still marked
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const auto& a, const auto& b) { return a->pixels > b->pixels; });
    for (const auto& job : fresh)
      for (int band = 0; band < job->bands; ++band) queue_.push_back({job, band});
    held_ = true;
  }
}

void AheadDrawer::release() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!held_) return;
    held_ = false;
  }
  startDrainers();
}

void AheadDrawer::makeStandIns() {
  std::vector<std::shared_ptr<Job>> jobs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, job] : jobs_)
      if (!job->done && !job->standIn && job->tintedStandIns.empty()) jobs.push_back(job);
  }
  if (jobs.empty()) return;
  inQueuedOrder(jobs);
  makeStandIns(jobs);
  // Each stand-in replaces its picture's raster at the old scale, which then stays only while
  // the shares have room, so the old, the stand-in and the new are not all held.
  for (const auto& job : jobs)
    if (job->standIn || std::any_of(job->tintedStandIns.begin(), job->tintedStandIns.end(),
                                    [](const RasterPtr& r) { return r != nullptr; }))
      cache_.retireScale(job->picture.get(), job->fromSx, job->fromSy);
  // The frame about to be drawn trims once it has marked what it reuses.
  cache_.setAheadBytes(heldBytes());
}

// Stand-ins are made in bands of rows shared by a few threads.
void AheadDrawer::makeStandIns(std::vector<std::shared_ptr<Job>>& jobs) {
  std::vector<RasterPtr> sources;  // held while the resizes read them
  std::vector<std::unique_ptr<NearestResize>> resizes;
  std::vector<std::pair<Job*, int>> owners;  // the job, and its tint (-1: the plain stand-in)
  auto add = [&](Job& job, RasterPtr old, int tint) {
    if (!old) return false;
    auto r = std::make_unique<NearestResize>(*old, job.sx / job.fromSx, job.sy / job.fromSy,
                                             Clip{job.clipX0, job.clipY0, job.clipX1, job.clipY1});
    if (!r->valid()) return false;
    sources.push_back(std::move(old));
    resizes.push_back(std::move(r));
    owners.emplace_back(&job, tint);
    return true;
  };
  for (const auto& job : jobs) {
    // A tinted layer's stand-in comes from its tinted copy, so no frame tints it again.
    bool needPlain = job->plainShows;
    job->tintedStandIns.assign(job->tints.size(), nullptr);
    for (std::size_t k = 0; k < job->tints.size(); ++k)
      if (!add(*job, standInSource(*job, &job->tints[k]), static_cast<int>(k))) needPlain = true;
    if (needPlain || job->tints.empty()) add(*job, standInSource(*job, nullptr), -1);
  }
  struct Rows {
    NearestResize* resize;
    int y0, y1;
  };
  std::vector<Rows> tasks;
  constexpr double kStandInBandPixels = 128.0 * 1024;
  for (const auto& r : resizes) {
    const int rows = std::max(1, static_cast<int>(kStandInBandPixels / std::max(1, r->width())));
    for (int y = 0; y < r->height(); y += rows)
      tasks.push_back({r.get(), y, std::min(r->height(), y + rows)});
  }
  engine::WorkerPool::shared().run(tasks.size(), [&tasks](std::size_t i) {
    tasks[i].resize->fillRows(tasks[i].y0, tasks[i].y1);
  });
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t i = 0; i < resizes.size(); ++i) {
    auto [job, tint] = owners[i];
    if (tint < 0)
      job->standIn = resizes[i]->finish();
    else
      job->tintedStandIns[static_cast<std::size_t>(tint)] = resizes[i]->finish();
  }
}

void AheadDrawer::drain() {
  for (;;) {
    // Drains hold every pool thread for a while: what is timed (unmapping) runs between bands.
    engine::WorkerPool::shared().runDueTimed();
    Task task;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_ || held_ || queue_.empty()) {
        --drainers_;
        finished_.notify_all();
        return;
      }
      task = queue_.front();
      queue_.pop_front();
      task.job->started = true;
      ++running_;
    }
    Job& job = *task.job;
    std::call_once(job.allocated, [this, &job] {
      job.roomTaken = static_cast<std::size_t>(job.width) * job.height * 4;
      room_.take(job.roomTaken);
      job.bitmap = engine::Bitmap(job.width, job.height);
    });
    const bool ok = drawBand(job, task.band);
    bool last, failed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!ok) job.failed = true;
      last = --job.bandsLeft == 0;
      failed = job.failed;
    }
    // The last band's worker finishes the raster (finding its covered box reads every pixel)
    // without holding up the others. A picture librsvg cannot draw is left to the cache, which
    // reports it.
    RasterPtr made;
    if (last && !failed) made = std::make_shared<Raster>(std::move(job.bitmap), job.x0, job.y0);
    if (last) {
      job.bitmap = engine::Bitmap();
      room_.give(job.roomTaken);  // kept in pieces now, if at all
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --running_;
      if (last) {
        job.result = std::move(made);
        job.done = true;
      }
    }
    if (last) finished_.notify_all();
  }
}

// Bands of one picture are drawn side by side, each with a parsed handle of its own; the art
// keeps a few of them for the next zoom.
bool AheadDrawer::drawBand(Job& job, int band) {
  const auto& svg = static_cast<const art::SvgPicture&>(*job.picture);
  const int row0 = band * job.rowsPerBand;
  const int rows = std::min(job.rowsPerBand, job.height - row0);
  if (rows <= 0) return true;
  return svg.drawRows(job.sx, job.sy, {job.x0, job.y0, job.width, job.height}, row0, rows,
                      job.bitmap.pixels.data() + static_cast<std::size_t>(row0) * job.width);
}

bool AheadDrawer::collect() {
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
  inQueuedOrder(done);
  for (const auto& job : done) {
    // Taken out of the job, which a worker may hold a moment longer: a raster the cache lets
    // go then goes at once, whatever the threads do.
    RasterPtr result = std::move(job->result);
    job->standIn = nullptr;
    job->tintedStandIns.clear();
    if (!result) continue;
    cache_.insert(job->picture, job->sx, job->sy, std::move(result), job->full, job->partial);
    cache_.retireScale(job->picture.get(), job->fromSx, job->fromSy);
  }
  if (!done.empty()) {
    cache_.setAheadBytes(heldBytes());
    cache_.trim();
  }
  return !done.empty();
}

void AheadDrawer::finish() {
  // No frame will show a stand-in now: what is on the way replaces the old scale outright,
  // which keeps only the room the shares leave it while the new is drawn.
  {
    std::vector<std::shared_ptr<Job>> pending;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& [key, job] : jobs_)
        if (!job->done && !job->standIn && job->tintedStandIns.empty()) pending.push_back(job);
    }
    inQueuedOrder(pending);
    for (const auto& job : pending)
      cache_.retireScale(job->picture.get(), job->fromSx, job->fromSy);
    if (!pending.empty()) cache_.trim();
  }
  release();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] {
      return std::all_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return j.second->done; });
    });
  }
  collect();
}

std::size_t AheadDrawer::drawingBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t n = 0;
  for (const auto& [key, job] : jobs_)
    if (!job->done) n += static_cast<std::size_t>(job->width) * job->height * 4;
  return n;
}

std::size_t AheadDrawer::heldBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t n = 0;
  for (const auto& [key, job] : jobs_) {
    n += static_cast<std::size_t>(job->width) * job->height * 4;
    if (job->standIn) n += job->standIn->bytes();
    for (const RasterPtr& r : job->tintedStandIns)
      if (r) n += r->bytes();
  }
  return n;
}

bool AheadDrawer::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !jobs_.empty();
}

RasterPtr AheadDrawer::tintedStandIn(const std::shared_ptr<const engine::Picture>& picture,
                                     double sx, double sy, const engine::ColorTransform& t) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (jobs_.empty()) return nullptr;
  auto it = jobs_.find(Key{picture.get(), RasterCache::scaleKey(sx), RasterCache::scaleKey(sy)});
  if (it == jobs_.end() || it->second->picture != picture || it->second->done) return nullptr;
  const Job& job = *it->second;
  for (std::size_t k = 0; k < job.tintedStandIns.size(); ++k)
    if (job.tints[k] == t) return job.tintedStandIns[k];
  return nullptr;
}

RasterPtr AheadDrawer::standIn(const std::shared_ptr<const engine::Picture>& picture, double sx,
                               double sy) {
  std::shared_ptr<Job> job;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (jobs_.empty()) return nullptr;
    auto it = jobs_.find(Key{picture.get(), RasterCache::scaleKey(sx), RasterCache::scaleKey(sy)});
    if (it == jobs_.end() || it->second->picture != picture) return nullptr;
    job = it->second;
    if (job->done) return job->result;
    if (job->standIn) return job->standIn;
  }
  if (RasterPtr old = standInSource(*job, nullptr)) {
    RasterPtr made = resampleNearest(*old, sx / job->fromSx, sy / job->fromSy,
                                     {job->clipX0, job->clipY0, job->clipX1, job->clipY1});
    std::lock_guard<std::mutex> lock(mutex_);
    job->standIn = made;
    return made;
  }
  // Nothing to stand in with: wait for this one raster rather than draw it twice at once.
  release();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return job->done; });
  return job->result;
}

RasterPtr AheadDrawer::onTheWay(const engine::Picture* picture, double sx, double sy,
                                const engine::ColorTransform* t) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = jobs_.find(Key{picture, RasterCache::scaleKey(sx), RasterCache::scaleKey(sy)});
  if (it == jobs_.end()) return nullptr;
  const Job& job = *it->second;
  if (!t) return job.done ? job.result : job.standIn;
  for (std::size_t k = 0; k < job.tints.size() && k < job.tintedStandIns.size(); ++k)
    if (job.tints[k] == *t) return job.tintedStandIns[k];
  return nullptr;
}

RasterPtr AheadDrawer::standInSource(const Job& job, const engine::ColorTransform* t) const {
  const engine::Picture* pic = job.picture.get();
  RasterPtr old = t ? cache_.findTinted(pic, job.fromSx, job.fromSy, *t)
                    : cache_.find(pic, job.fromSx, job.fromSy);
  return old ? old : onTheWay(pic, job.fromSx, job.fromSy, t);
}

void AheadDrawer::dropSuperseded() {
  if (dropSupersededJobs()) cache_.setAheadBytes(heldBytes());
}

bool AheadDrawer::dropSupersededJobs() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<const engine::Picture*, std::uint64_t> newest;
  for (const auto& [key, job] : jobs_) {
    std::uint64_t& n = newest[std::get<0>(key)];
    n = std::max(n, job->queued);
  }
  bool dropped = false;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    const Job& job = *it->second;
    if (!job.started && !job.done && job.queued < newest[std::get<0>(it->first)]) {
      std::erase_if(queue_, [&](const Task& t) { return t.job.get() == &job; });
      it = jobs_.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  if (dropped) finished_.notify_all();
  return dropped;
}

}  // namespace render

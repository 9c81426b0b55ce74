#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/node.h"
#include "engine/picture.h"
#include "render/raster_cache.h"

namespace render {

// Rasterizes pictures ahead, on worker threads, for a scale a node is about to be shown at
// (a zoom). Until a picture's raster is ready, frames draw a stand-in: the raster it already
// has at its old scale, enlarged or shrunk pixel by pixel. Finished rasters go into the cache
// only when the owner's thread collects them, so the cache and the scene are only ever touched
// by that one thread; the workers see nothing but the pictures themselves.
class Prewarmer {
 public:
  // `threads` 0: a share of the machine's cores.
  explicit Prewarmer(RasterCache& cache, unsigned threads = 0);
  ~Prewarmer();
  Prewarmer(const Prewarmer&) = delete;
  Prewarmer& operator=(const Prewarmer&) = delete;

  // Queues every shown picture under `node` that the cache lacks at its effective scale times
  // `factor`. Returns at once.
  void prepare(const engine::Node& node, double factor);
  // Moves the finished rasters into the cache. True when any arrived (the frame may differ).
  bool collect();
  // Waits for every queued raster, then collects.
  void finish();
  // Rasters queued and not yet collected.
  bool busy() const;

  // What to draw for `picture` at (sx, sy) while its raster is being made: the finished raster
  // when it is done, else a stand-in made from the old scale's raster. Null when no raster of
  // it is on the way at that scale.
  RasterPtr standIn(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy);

 private:
  using Key = std::tuple<const engine::Picture*, std::int64_t, std::int64_t>;
  // One picture at one scale.
  struct Job {
    std::shared_ptr<const engine::Picture> picture;
    double sx, sy;          // the scale wanted
    double fromSx, fromSy;  // the scale its stand-in comes from
    double pixels;          // its raster's size, for drawing the largest first
    RasterPtr standIn;
    RasterPtr result;
    bool done = false;
  };

  void work();
  void makeStandIns(std::vector<std::shared_ptr<Job>>& jobs);
  void startWorkers();

  RasterCache& cache_;
  unsigned threadCount_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::map<Key, std::shared_ptr<Job>> jobs_;  // queued, running or done, until collected
  std::deque<std::shared_ptr<Job>> queue_;    // not yet started, largest first
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// `src` drawn at `fx` x `fy` times its scale by repeating or dropping pixels: cheap, blocky.
RasterPtr resampleNearest(const Raster& src, double fx, double fy);

}  // namespace render

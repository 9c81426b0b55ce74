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
#include "render/draw_list.h"
#include "render/drawing_room.h"
#include "render/nearest_resize.h"
#include "render/raster_cache.h"

namespace render {

// Rasterizes pictures ahead, on worker threads, for a scale a node is about to be shown at
// (a zoom). Until a picture's raster is ready, frames draw a stand-in: the raster it already
// has at its old scale, enlarged or shrunk pixel by pixel. Finished rasters go into the cache
// only when the owner's thread collects them, so the cache and the scene are only ever touched
// by that one thread; the workers see nothing but the pictures themselves.
class AheadDrawer {
 public:
  // `threads` 0: a share of the machine's cores.
  explicit AheadDrawer(RasterCache& cache, unsigned threads = 0);
  ~AheadDrawer();
  AheadDrawer(const AheadDrawer&) = delete;
  AheadDrawer& operator=(const AheadDrawer&) = delete;

  // A shown picture now drawn at the scale of `item`, which had (fromSx, fromSy) before.
  struct Item {
    DrawItem item;
    std::shared_ptr<const engine::Picture> picture;  // the item's, kept while it is drawn
    double fromSx, fromSy;
  };
  // Queues each picture the cache lacks at its new scale, the part of it on the screen
  // (0, 0, screenW, screenH) where it now lies. The workers start on them at release(), so
  // that the frame which shows the stand-ins has the machine to itself.
  void queue(const std::vector<Item>& items, int screenW, int screenH);
  // Makes the stand-ins of what is queued, before the frame that shows them; the rasters of
  // the old scale then go. Headless runs finish the work before any frame and make none.
  void makeStandIns();
  void release();
  // Forgets what is queued for a picture that has since been queued at another scale and is
  // not started yet: a window dragged through many sizes draws only the newest sharp. Called
  // once the newest stand-ins are made.
  void dropSuperseded();
  // Moves the finished rasters into the cache. True when any arrived (the frame may differ).
  bool collect();
  // Waits for every queued raster, then collects.
  void finish();
  // Rasters queued and not yet collected.
  bool busy() const;
  // Bytes of what is drawn ahead and not collected yet: the rasters on the way and their
  // stand-ins.
  std::size_t heldBytes() const;
  // Of those, the bitmaps still being drawn (not rasters yet).
  std::size_t drawingBytes() const;

  // What to draw for `picture` at (sx, sy) while its raster is being made: the finished raster
  // when it is done, else a stand-in made from the old scale's raster. Null when no raster of
  // it is on the way at that scale.
  RasterPtr standIn(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy);
  // The stand-in of `picture` at (sx, sy) with tint `t`, made from the old scale's tinted copy
  // (a pixel-by-pixel resize commutes with a tint), or null.
  RasterPtr tintedStandIn(const std::shared_ptr<const engine::Picture>& picture, double sx,
                          double sy, const engine::ColorTransform& t);

 private:
  using Key = std::tuple<const engine::Picture*, std::int64_t, std::int64_t>;
  // One picture at one scale, drawn in bands of rows that workers draw side by side.
  struct Job {
    std::shared_ptr<const engine::Picture> picture;
    double sx, sy;                              // the scale wanted
    double fromSx, fromSy;                      // the scale its stand-in comes from
    double clipX0, clipY0, clipX1, clipY1;      // the screen, in the new scale's local pixels
    double pixels;                              // its raster's size, for drawing the largest first
    int x0 = 0, y0 = 0, width = 0, height = 0;  // the part drawn, as the art would draw it
    Raster::Box full;                           // the whole picture at that scale
    bool partial = false;
    int bands = 1, rowsPerBand = 0, bandsLeft = 1;
    bool failed = false;
    std::once_flag allocated;
    std::size_t roomTaken = 0;  // of room_, by the first band, given back by the last
    engine::Bitmap bitmap;
    RasterPtr standIn;
    // The tints the frame shows it with, and their stand-ins (null where the old scale has no
    // tinted copy); the plain stand-in is made only when a layer needs it.
    std::vector<engine::ColorTransform> tints;
    std::vector<RasterPtr> tintedStandIns;
    bool plainShows = false;
    RasterPtr result;
    bool done = false;
    bool started = false;      // a worker took one of its bands
    std::uint64_t queued = 0;  // the order it came in: jobs_ is keyed on addresses
  };
  struct Task {
    std::shared_ptr<Job> job;
    int band = 0;
  };

  void drain();
  static void inQueuedOrder(std::vector<std::shared_ptr<Job>>& jobs);
  static bool drawBand(Job& job, int band);
  void makeStandIns(std::vector<std::shared_ptr<Job>>& jobs);
  void startDrainers();
  // The picture at (sx, sy) while that scale is itself still on the way (tinted with `t`
  // unless null): the raster made, else its stand-in. A drag passes sizes faster than they
  // are drawn, and the next size's stand-in comes from the last one's.
  RasterPtr onTheWay(const engine::Picture* picture, double sx, double sy,
                     const engine::ColorTransform* t) const;
  RasterPtr standInSource(const Job& job, const engine::ColorTransform* t) const;
  bool dropSupersededJobs();

  RasterCache& cache_;
  unsigned threadCount_;
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::map<Key, std::shared_ptr<Job>> jobs_;  // queued, running or done, until collected
  std::deque<Task> queue_;                    // bands not yet started, largest picture first
  std::size_t running_ = 0;
  std::uint64_t queuedCount_ = 0;
  // Whole bitmaps being drawn at once, bounded as the first draw's are.
  DrawingRoom room_{0};
  bool held_ = false;  // queued work waits for release()
  bool stopping_ = false;
  std::size_t drainers_ = 0;  // tasks posted to the workers that have not ended
};

}  // namespace render

#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace render {

// The bytes of the bitmaps being drawn at once on the drawing threads, bounded: past the bound
// a thread waits for another to finish. Two are always drawn side by side, whatever their
// size: a start screen's two largest pictures are its first frame's longest work.
class DrawingRoom {
 public:
  explicit DrawingRoom(std::size_t bound) : bound_(bound) {}
  // A new bound, for the bitmaps taken from now on (a screen of another size).
  void setBound(std::size_t bound) {
    {
      const std::lock_guard lock(mutex_);
      bound_ = bound;
    }
    freed_.notify_all();
  }
  void take(std::size_t n) {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return drawing_ < 2 || used_ + n <= bound_; });
    used_ += n;
    ++drawing_;
  }
  void give(std::size_t n) {
    {
      const std::lock_guard lock(mutex_);
      used_ -= n;
      --drawing_;
    }
    freed_.notify_all();
  }

 private:
  std::size_t bound_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::size_t used_ = 0;
  int drawing_ = 0;
};

// Room taken for one bitmap, given back when it is no longer whole or its drawing failed.
class DrawingSlot {
 public:
  DrawingSlot(DrawingRoom& room, std::size_t n) : room_(room), n_(n) { room_.take(n_); }
  ~DrawingSlot() { giveBack(); }
  DrawingSlot(const DrawingSlot&) = delete;
  DrawingSlot& operator=(const DrawingSlot&) = delete;
  void giveBack() {
    if (n_) room_.give(n_);
    n_ = 0;
  }

 private:
  DrawingRoom& room_;
  std::size_t n_;
};

}  // namespace render

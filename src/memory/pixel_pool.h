#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace memory {

// Large pixel buffers, each in a mapping of its own. A freed one is kept a short while and
// given, resized in place, to the next buffer asked for: a raster drawn in the memory of one
// that just went takes no page faults, and the freed one no unmapping (whose TLB shootdowns
// stop every thread of the process). A buffer asked for always takes a kept one first, so what
// is kept is memory the process held a moment ago, never more. Kept buffers unused for `idle`
// are unmapped by a timed task on the app's worker pool; at most `capBytes` are kept.
class PixelPool {
 public:
  PixelPool(std::size_t capBytes, std::chrono::milliseconds idle);
  ~PixelPool();
  PixelPool(const PixelPool&) = delete;
  PixelPool& operator=(const PixelPool&) = delete;

  // `bytes` of memory, zero where `zeroed`; null when the system has none.
  void* allocate(std::size_t bytes, bool zeroed);
  // Gives back what allocate(bytes) gave.
  void release(void* p, std::size_t bytes);

  // Bytes kept now, and how many of the buffers asked for came from kept ones.
  std::size_t keptBytes() const;
  std::size_t reused() const;
  // Unmaps everything kept.
  void empty();

 private:
  struct Kept {
    void* p;
    std::size_t bytes;  // whole pages
    std::chrono::steady_clock::time_point since;
  };
  Kept take(std::size_t i);  // out of kept_, under the lock
  // Unmaps the kept buffers idle for `idle`, and times the next look while any is kept.
  void unmapIdle();
  void unmapIdleAt(std::chrono::steady_clock::time_point when);
  // What a timed task holds: the pool while it lives, null after.
  struct Alive {
    std::mutex mutex;
    PixelPool* pool;
  };

  // A kept buffer larger than asked for by at most 1/kSlackPart is given whole.
  static constexpr std::size_t kSlackPart = 4;
  const std::size_t cap_;
  const std::chrono::milliseconds idle_;
  mutable std::mutex mutex_;
  std::vector<Kept> kept_;
  // Buffers given with their slack: the whole mapping's size, by address.
  std::unordered_map<void*, std::size_t> handedWhole_;
  std::size_t keptBytes_ = 0;
  std::size_t reused_ = 0;
  bool stopping_ = false;
  bool timed_ = false;  // an unmapIdle() is timed on the worker pool
  std::shared_ptr<Alive> alive_;
};

}  // namespace memory

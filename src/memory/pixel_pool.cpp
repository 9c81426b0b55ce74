#include "memory/pixel_pool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/worker_pool.h"

namespace memory {
namespace {

std::size_t wholePages(std::size_t bytes) {
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

void* mapFresh(std::size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

}  // namespace

PixelPool::PixelPool(std::size_t capBytes, std::chrono::milliseconds idle)
    : cap_(capBytes), idle_(idle), alive_(std::make_shared<Alive>()) {
  alive_->pool = this;
}

PixelPool::~PixelPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  {
    // A timed look under way ends first; one still to come finds no pool.
    const std::lock_guard lock(alive_->mutex);
    alive_->pool = nullptr;
  }
  empty();
}

void* PixelPool::allocate(std::size_t bytes, bool zeroed) {
  const std::size_t size = wholePages(bytes);
  Kept k{nullptr, 0, {}};
  {
    const std::lock_guard lock(mutex_);
    // The nearest in size: the least to map or unmap.
    std::size_t best = kept_.size(), bestGap = 0;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      const std::size_t gap = kept_[i].bytes > size ? kept_[i].bytes - size : size - kept_[i].bytes;
      if (best == kept_.size() || gap < bestGap) best = i, bestGap = gap;
    }
    if (best < kept_.size()) {
      k = take(best);
      ++reused_;
      // A little larger is given whole: cutting it would unmap, and stop every thread for the
      // TLB shootdown. The slack stays with it and comes back with it.
      if (k.bytes > size && k.bytes - size <= size / kSlackPart) {
        handedWhole_[k.p] = k.bytes;
        if (zeroed) std::memset(k.p, 0, bytes);
        return k.p;
      }
    }
  }
  if (!k.p) return mapFresh(size);
  void* p = k.p;
  if (k.bytes > size) {
    ::munmap(static_cast<char*>(p) + size, k.bytes - size);
  } else if (k.bytes < size) {
    void* grown = ::mremap(p, k.bytes, size, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) {
      ::munmap(p, k.bytes);
      return mapFresh(size);
    }
    p = grown;
  }
  // Only what the last buffer wrote: pages added by the growth are fresh.
  if (zeroed) std::memset(p, 0, std::min(k.bytes, bytes));
  return p;
}

PixelPool::Kept PixelPool::take(std::size_t i) {
  const Kept k = kept_[i];
  kept_[i] = kept_.back();
  kept_.pop_back();
  keptBytes_ -= k.bytes;
  return k;
}

void PixelPool::release(void* p, std::size_t bytes) {
  if (!p) return;
  std::size_t size = wholePages(bytes);
  {
    std::unique_lock lock(mutex_);
    if (auto it = handedWhole_.find(p); it != handedWhole_.end()) {
      size = it->second;
      handedWhole_.erase(it);
    }
    if (!stopping_ && keptBytes_ + size <= cap_) {
      const auto now = std::chrono::steady_clock::now();
      kept_.push_back({p, size, now});
      keptBytes_ += size;
      // A look is timed for the oldest one: a newer one changes nothing.
      const bool time = !std::exchange(timed_, true);
      lock.unlock();
      if (time) unmapIdleAt(now + idle_);
      return;
    }
  }
  ::munmap(p, size);
}

void PixelPool::unmapIdleAt(std::chrono::steady_clock::time_point when) {
  engine::WorkerPool& workers = engine::WorkerPool::shared();
  // Without pool threads the task would run at once, and again: what is kept waits for reuse
  // or empty().
  if (workers.threadCount() == 0) return;
  workers.postAt(when, [alive = alive_] {
    const std::lock_guard lock(alive->mutex);
    if (alive->pool) alive->pool->unmapIdle();
  });
}

void PixelPool::unmapIdle() {
  std::vector<Kept> gone;
  std::chrono::steady_clock::time_point next;
  {
    const std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    for (std::size_t i = kept_.size(); i-- > 0;)
      if (kept_[i].since + idle_ <= now) gone.push_back(take(i));
    timed_ = !kept_.empty() && !stopping_;
    if (timed_) {
      auto oldest = kept_.front().since;
      for (const Kept& k : kept_) oldest = std::min(oldest, k.since);
      next = oldest + idle_;
    }
  }
  for (const Kept& k : gone) ::munmap(k.p, k.bytes);
  if (next != std::chrono::steady_clock::time_point{}) unmapIdleAt(next);
}

std::size_t PixelPool::keptBytes() const {
  const std::lock_guard lock(mutex_);
  return keptBytes_;
}

std::size_t PixelPool::reused() const {
  const std::lock_guard lock(mutex_);
  return reused_;
}

void PixelPool::empty() {
  std::vector<Kept> all;
  {
    const std::lock_guard lock(mutex_);
    all.swap(kept_);
    keptBytes_ = 0;
  }
  for (const Kept& k : all) ::munmap(k.p, k.bytes);
}

}  // namespace memory

/*
 * Hands out and takes back pixel memory, from a separate allocator for large blocks if one is set,
 * otherwise from the C heap. Both directions choose through isLarge, so a release must repeat the
 * n and size of its allocation.
 */
#include "engine/bitmap.h"

#include <atomic>
#include <new>

namespace engine {
namespace {

LargePixelMemory large;
// A buffer made before the setting must go back where it came from: after the first, the
// setting is refused.
std::atomic<bool> anyMade{false};

thread_local bool overwriting = false;

bool isLarge(std::size_t n, std::size_t size) {
  return large.allocate && n * size >= large.fromBytes;
}

}  // namespace

bool setLargePixelMemory(const LargePixelMemory& memory) {
  if (anyMade.load(std::memory_order_relaxed)) return false;
  large = memory;
  return true;
}

// The earlier value is kept and put back, so scopes can nest; the flag is per thread.
OverwriteScope::OverwriteScope() : before_(overwriting) { overwriting = true; }
OverwriteScope::~OverwriteScope() { overwriting = before_; }

void* allocateZeroed(std::size_t n, std::size_t size) {
  // Dividing avoids the overflow that testing n * size would itself run into.
  if (size != 0 && n > static_cast<std::size_t>(-1) / size) throw std::bad_alloc();
  if (!anyMade.load(std::memory_order_relaxed)) anyMade.store(true, std::memory_order_relaxed);
  if (isLarge(n, size)) {
    if (void* p = large.allocate(n * size, !overwriting)) return p;
    throw std::bad_alloc();
  }
  // Memory from malloc is not zeroed, so code inside an OverwriteScope must write it before
  // reading it.
  void* p = overwriting ? std::malloc(n == 0 ? 1 : n * size) : std::calloc(n == 0 ? 1 : n, size);
  if (p) return p;
  throw std::bad_alloc();
}

void releaseZeroed(void* p, std::size_t n, std::size_t size) noexcept {
  if (!p) return;
  if (isLarge(n, size))
    large.release(p, n * size);
  else
    std::free(p);
}

}  // namespace engine

#include "memory/memory_settings.h"

#include <malloc.h>

#include <chrono>

#include "engine/bitmap.h"
#include "memory/pixel_pool.h"

namespace memory {
namespace {

// Freed pixel buffers kept for the next ones: the new pictures of a tap (a random doll, new
// colours) are drawn in the memory of those it let go, and the taps of a quick run in that of
// the one before. Kept longer, they stand beside what later steps make: with 20 ms the peak
// after pages and a zoom rose by 3 MB, with 250 ms the monkey's by 10 MB; with 5 ms neither.
constexpr std::size_t kPoolBytes = std::size_t{32} << 20;
constexpr std::chrono::milliseconds kPoolIdle{5};

}  // namespace

// Rasters come and go by the megabyte. glibc raises its mmap threshold each time a mapped
// block is freed, after which such blocks come from the heap, and their memory stays with
// the process once freed. A fixed threshold keeps every large block in a mapping of its own,
// returned when it goes: 10,000 monkey events peaked at 168 MB with 256 KB and 341 MB without
// (docs/performance.md).
// Pixel buffers from 32 KB up get mappings of their own as well: the rasters of buttons and
// tiles are drawn on the parallel draw's threads, and freed in the heap their memory stayed
// with each thread's arena (the monkey's peak: 127 MB so, 118 MB with mappings). Only pixels:
// with malloc's own threshold that low, librsvg's parsing went to mappings too and the
// window's start took 30 ms longer.
// Every drawing thread gets an arena of its own by default (up to eight per core), and each
// keeps what it freed: eight arenas in all cut the monkey's peak by 6 MB, and no tap got
// slower (the draws seldom take a lock at once).
void applyMemorySettings() {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_ARENA_MAX, 8);
  // Never destroyed: buffers may be freed by static objects' destructors after main.
  static PixelPool* const pool = new PixelPool(kPoolBytes, kPoolIdle);
  engine::setLargePixelMemory(
      {[](std::size_t bytes, bool zeroed) { return pool->allocate(bytes, zeroed); },
       [](void* p, std::size_t bytes) { pool->release(p, bytes); }, std::size_t{32} * 1024});
}

}  // namespace memory

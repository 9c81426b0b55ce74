#include "frontend/memory_settings.h"

#include <malloc.h>
#include <sys/mman.h>

#include "engine/bitmap.h"

namespace frontend {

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
  engine::setLargePixelMemory(
      {[](std::size_t bytes) -> void* {
         void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         return p == MAP_FAILED ? nullptr : p;
       },
       [](void* p, std::size_t bytes) { munmap(p, bytes); }, std::size_t{32} * 1024});
}

}  // namespace frontend

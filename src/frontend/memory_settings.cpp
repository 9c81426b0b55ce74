#include "frontend/memory_settings.h"

#include <malloc.h>

namespace frontend {

// Rasters come and go by the megabyte. glibc raises its mmap threshold each time a mapped
// block is freed, after which such blocks come from the heap, and their memory stays with
// the process once freed. A fixed threshold keeps every raster in a mapping of its own,
// returned when it goes: 10,000 monkey events peaked at 168 MB with 256 KB and 341 MB without
// (docs/performance.md). At 32 KB the rasters of buttons and tiles (most under 256 KB, drawn
// on the parallel draw's threads) leave the heaps too, whose freed pieces each thread's arena
// kept: 132-135 MB at 256 KB, 122-123 MB at 32 KB, taps unchanged.
void applyMemorySettings() { mallopt(M_MMAP_THRESHOLD, 32 * 1024); }

}  // namespace frontend

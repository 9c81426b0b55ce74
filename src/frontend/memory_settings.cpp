#include "frontend/memory_settings.h"

#include <malloc.h>

namespace frontend {

// Rasters come and go by the megabyte. glibc raises its mmap threshold each time a mapped
// block is freed, after which such blocks come from the heap, and their memory stays with
// the process once freed. A fixed threshold keeps every raster in a mapping of its own,
// returned when it goes: 10,000 monkey events peaked at 168 MB with it and 341 MB without,
// the editor after every page at 1080 x 1920 at 83 MB and 103 MB (docs/performance.md).
void applyMemorySettings() { mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

}  // namespace frontend

#pragma once

namespace memory {

// Process-wide allocator settings, made once at the start of main (and by the benchmarks
// that measure the app's memory). See memory_settings.cpp for why.
void applyMemorySettings();

}  // namespace memory

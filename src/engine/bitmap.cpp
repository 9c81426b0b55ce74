#include "engine/bitmap.h"

#include <new>

namespace engine {

void* allocateZeroed(std::size_t n, std::size_t size) {
  if (void* p = std::calloc(n == 0 ? 1 : n, size)) return p;
  throw std::bad_alloc();
}

}  // namespace engine

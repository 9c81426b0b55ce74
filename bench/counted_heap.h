#pragma once

// Heap use counted by replacing the global operator new and delete. Include it in exactly one
// file of a benchmark program: the replacements are definitions, not declarations.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace countedheap {

// Each block carries its size in front, so delete knows what it returns.
constexpr std::size_t kHeader = 16;
inline std::size_t gLive = 0;   // bytes handed out and not yet returned
inline std::size_t gCount = 0;  // blocks handed out so far

inline void* countedAlloc(std::size_t n) {
  void* p = std::malloc(n + kHeader);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  gLive += n;
  ++gCount;
  return static_cast<char*>(p) + kHeader;
}

inline void countedFree(void* p) {
  if (!p) return;
  char* base = static_cast<char*>(p) - kHeader;
  gLive -= *reinterpret_cast<std::size_t*>(base);
  std::free(base);
}

}  // namespace countedheap

void* operator new(std::size_t n) { return countedheap::countedAlloc(n); }
void* operator new[](std::size_t n) { return countedheap::countedAlloc(n); }
void operator delete(void* p) noexcept { countedheap::countedFree(p); }
void operator delete[](void* p) noexcept { countedheap::countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedheap::countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedheap::countedFree(p); }

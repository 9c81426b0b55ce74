#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace engine {

// Limits on pixels, typed once. Cairo refuses an image surface wider or taller than this: the
// most a frame, or the whole extent of a picture the cache takes on, may be.
constexpr int kMaxSurfaceSide = 32767;
// The most one bitmap drawn from the art may be, a side and in all: a scale gone wrong must
// not take the machine's memory (2^26 pixels: 256 MB).
constexpr int kMaxBitmapSide = 16384;
constexpr long long kMaxBitmapPixels = 1LL << 26;

// Zeroed memory (calloc: a block fresh from a mapping of its own is not cleared again) whose
// elements added without a value are left as they are. Out of line: a compiler that sees the
// calloc drops the zeros a Bitmap writes on purpose (below).
void* allocateZeroed(std::size_t n, std::size_t size);
// Gives back what allocateZeroed(n, size) gave.
void releaseZeroed(void* p, std::size_t n, std::size_t size) noexcept;
// Where pixel buffers of `fromBytes` and more come from instead of the heap (`allocate` gives
// null when there is none; with `zeroed` false the memory may hold anything, as the buffer is
// about to be written whole). Set at the start: once a buffer was made, the setting is
// refused (false).
struct LargePixelMemory {
  void* (*allocate)(std::size_t bytes, bool zeroed) = nullptr;
  void (*release)(void* p, std::size_t bytes) = nullptr;
  std::size_t fromBytes = 0;
};
bool setLargePixelMemory(const LargePixelMemory& memory);
// While one lives, allocateZeroed() on this thread may give memory that is not cleared: the
// caller writes all of it before reading any.
class OverwriteScope {
 public:
  OverwriteScope();
  ~OverwriteScope();
  OverwriteScope(const OverwriteScope&) = delete;
  OverwriteScope& operator=(const OverwriteScope&) = delete;

 private:
  bool before_;
};

template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocateZeroed(n, sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { releaseZeroed(p, n, sizeof(T)); }
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept {
    return true;
  }
};

// A picture in memory: premultiplied 0xAARRGGBB pixels (cairo's ARGB32), rows top to bottom,
// no padding between rows.
struct Bitmap {
  using Pixels = std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>>;
  int width = 0;
  int height = 0;
  Pixels pixels;

  Bitmap() = default;
  // Every pixel set to `fill`. A fresh mapping is zero already, but its pages are written
  // here all the same: a drawing that blends onto them would read each page first, map the
  // system's shared zero page, then copy it on the write that follows, and every such copy
  // stops all the process's threads (twice the time of a tap that draws new pictures).
  // Memory that held other pixels before is not cleared first either: `fill` covers it.
  Bitmap(int w, int h, std::uint32_t fill = 0)
      : width(w), height(h), pixels(unset(static_cast<std::size_t>(w) * h)) {
    std::fill(pixels.begin(), pixels.end(), fill);
  }
  // For a picture whose every pixel is about to be written (a copy, a tint, a resize): its
  // pixels are not set first.
  static Bitmap toOverwrite(int w, int h) {
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels = unset(static_cast<std::size_t>(w) * h);
    return b;
  }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool empty() const { return width <= 0 || height <= 0; }

 private:
  static Pixels unset(std::size_t n) {
    const OverwriteScope scope;
    Pixels p;
    p.resize(n);
    return p;
  }
};

}  // namespace engine

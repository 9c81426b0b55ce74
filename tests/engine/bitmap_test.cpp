// A bitmap's pixels start transparent, whatever memory it gets.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/bitmap.h"

namespace {

TEST(Bitmap, StartsTransparentOrFilledWhateverMemoryItReuses) {
  for (int round = 0; round < 3; ++round) {
    for (auto [w, h] : {std::pair{3, 5}, {97, 101}, {1024, 700}}) {
      {
        engine::Bitmap junk(w, h, 0xDEADBEEFu);  // freed memory that a next one may get
        ASSERT_EQ(junk.pixels.size(), static_cast<std::size_t>(w) * h);
      }
      const engine::Bitmap fresh(w, h);
      EXPECT_TRUE(std::all_of(fresh.pixels.begin(), fresh.pixels.end(),
                              [](std::uint32_t p) { return p == 0; }))
          << w << "x" << h;
      const engine::Bitmap white(w, h, 0xFFFFFFFFu);
      EXPECT_TRUE(std::all_of(white.pixels.begin(), white.pixels.end(),
                              [](std::uint32_t p) { return p == 0xFFFFFFFFu; }));
      const engine::Bitmap later = engine::Bitmap::toOverwrite(w, h);
      EXPECT_EQ(later.width, w);
      EXPECT_EQ(later.height, h);
      EXPECT_EQ(later.pixels.size(), static_cast<std::size_t>(w) * h);
    }
  }
  // Grown without a value, a bitmap's pixels are zero too (fresh memory).
  engine::Bitmap grown;
  grown.pixels.resize(4096);
  EXPECT_TRUE(std::all_of(grown.pixels.begin(), grown.pixels.end(),
                          [](std::uint32_t p) { return p == 0; }));
}

// Large pixel buffers may come from elsewhere, but only if set before the first: a buffer made
// from the heap must not be given back to the other source.
TEST(Bitmap, LargePixelMemoryIsRefusedOnceABufferWasMade) {
  engine::Bitmap first(64, 64);
  static int allocations = 0;
  const bool taken = engine::setLargePixelMemory(
      {[](std::size_t, bool) -> void* { return ++allocations, nullptr; }, [](void*, std::size_t) {},
       1});
  EXPECT_FALSE(taken);
  engine::Bitmap later(256, 256, 0xFF00FF00u);
  EXPECT_EQ(later.at(255, 255), 0xFF00FF00u);
  EXPECT_EQ(allocations, 0);
}

}  // namespace

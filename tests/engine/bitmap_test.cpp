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

}  // namespace

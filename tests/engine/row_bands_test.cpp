// Rows cut into bands for threads: every row in exactly one band, whatever the sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/row_bands.h"

namespace {

TEST(RowBands, EveryRowLiesInExactlyOneBandInOrder) {
  // hardware_concurrency() may return 0 when the count is unknown; the floor of 1 keeps the band
  // limit below usable.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  struct Case {
    int rows, minRows, maxBands;
  } cases[] = {{1, 1, 4},     {7, 2, 4},   {127, 128, 4}, {129, 128, 4}, {1001, 128, 4},
               {1925, 3, 16}, {5, 1, 100}, {3, 0, 4},     {97, 1, 1},    {1 << 20, 7, 3}};
  for (const Case& c : cases) {
    const auto bands = engine::rowBands(c.rows, c.minRows, c.maxBands);
    ASSERT_FALSE(bands.empty()) << c.rows;
    EXPECT_LE(static_cast<int>(bands.size()), std::min(c.maxBands, cores)) << c.rows;
    // Holds the end of the previous band. Each band must start there, which rules out gaps and
    // overlaps, and after the last one it must equal the row count.
    int next = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
      EXPECT_EQ(bands[i].index, static_cast<int>(i));
      EXPECT_EQ(bands[i].y0, next) << c.rows << " band " << i;
      EXPECT_GT(bands[i].y1, bands[i].y0) << c.rows << " band " << i;
      // A lone band may be shorter than the minimum: 127 rows with a minimum of 128 still have to
      // come out as one band.
      if (bands.size() > 1) {
        EXPECT_GE(bands[i].y1 - bands[i].y0, c.minRows) << c.rows;
      }
      next = bands[i].y1;
    }
    EXPECT_EQ(next, c.rows);
  }
  EXPECT_TRUE(engine::rowBands(0, 1, 4).empty());
  EXPECT_TRUE(engine::rowBands(-5, 1, 4).empty());
}

TEST(RowBands, RunsEachBandOnceSideBySide) {
  for (int rows : {0, 1, 13, 1000, 4099}) {
    std::vector<std::atomic<int>> seen(static_cast<std::size_t>(std::max(rows, 1)));
    std::mutex m;
    std::set<std::thread::id> threads;
    // Must use the same arguments as the run below: the bands spin until this many have begun, so
    // a larger count would never be reached.
    const int bands = static_cast<int>(engine::rowBands(rows, 10, 4).size());
    std::atomic<int> begun{0};
    engine::inRowBands(rows, 10, 4, [&](const engine::RowBand& b) {
      // Each band waits for all to begin: that ends only if they run side by side.
      ++begun;
      while (begun < bands) std::this_thread::yield();
      for (int y = b.y0; y < b.y1; ++y) ++seen[static_cast<std::size_t>(y)];
      std::lock_guard<std::mutex> lock(m);
      threads.insert(std::this_thread::get_id());
    });
    for (int y = 0; y < rows; ++y)
      EXPECT_EQ(seen[static_cast<std::size_t>(y)], 1) << rows << ": " << y;
    // A thread that ran two bands would leave fewer ids than bands. With 0 rows both sides are 0,
    // so the callback must not run at all.
    EXPECT_EQ(threads.size(), engine::rowBands(rows, 10, 4).size()) << rows;
  }
}

}  // namespace

// The bitmaps drawn at once stay within their bound, and one larger than it still gets drawn.
#include "render/drawing_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace {

TEST(DrawingRoom, ThreadsDrawingAtOnceStayWithinTheBoundAndALargeOneRunsAlone) {
  constexpr std::size_t kBound = 100;
  render::DrawingRoom room(kBound);
  std::atomic<std::size_t> inside{0}, most{0}, alone{0};
  std::atomic<int> drawers{0};
  std::vector<std::thread> threads;
  threads.reserve(6);
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        // Every 50th is larger than the bound.
        const std::size_t n = i % 50 == t ? 3 * kBound : 10 + static_cast<std::size_t>(i * 7 + t) % 60;
        render::DrawingSlot slot(room, n);
        const int others = drawers.fetch_add(1);
        if (n > kBound && others == 0) alone.fetch_add(1);
        const std::size_t now = inside.fetch_add(n) + n;
        if (n <= kBound) {
          std::size_t seen = most.load();
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
        }
        std::this_thread::yield();
        inside.fetch_sub(n);
        drawers.fetch_sub(1);
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_LE(most.load(), kBound);
  EXPECT_EQ(alone.load(), 24u) << "every large one drew with no other beside it";
  EXPECT_EQ(inside.load(), 0u);
}

}  // namespace

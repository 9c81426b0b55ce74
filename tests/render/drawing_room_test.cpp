// Past two bitmaps drawn at once, what is drawn stays within its bound; two are drawn side by
// side whatever their size.
#include "render/drawing_room.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(DrawingRoom, PastTwoAtOnceWhatIsDrawnStaysWithinTheBound) {
  constexpr std::size_t kBound = 100;
  render::DrawingRoom room(kBound);
  std::mutex seen;  // the threads' own count of who is drawing, read whole
  int drawers = 0, overBound = 0;
  std::size_t inside = 0;
  std::vector<std::thread> threads;
  threads.reserve(6);
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        // Every 50th is larger than the bound.
        const std::size_t n =
            i % 50 == t ? 3 * kBound : 10 + static_cast<std::size_t>(i * 7 + t) % 60;
        render::DrawingSlot slot(room, n);
        {
          const std::lock_guard lock(seen);
          ++drawers;
          inside += n;
          if (drawers >= 3 && inside > kBound) ++overBound;
        }
        std::this_thread::yield();
        const std::lock_guard lock(seen);
        --drawers;
        inside -= n;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(overBound, 0);
  EXPECT_EQ(inside, 0u);
}

TEST(DrawingRoom, TwoLargeOnesDrawSideBySideAndAThirdWaits) {
  render::DrawingRoom room(100);
  room.take(300);
  room.take(300);  // does not wait: only one is drawing
  std::atomic<bool> third{false};
  std::thread t([&] {
    room.take(10);
    third = true;
    room.give(10);
  });
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(third.load()) << "a third drew beside two past the bound";
  room.give(300);
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (!third.load() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(third.load());
  t.join();
  room.give(300);
}

}  // namespace

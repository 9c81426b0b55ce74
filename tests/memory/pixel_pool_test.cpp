// Freed pixel buffers kept for the next ones: what they held never shows through, they grow
// and shrink to what is asked, and they go when unused.
#include "memory/pixel_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/bitmap.h"

namespace {

using memory::PixelPool;
using namespace std::chrono_literals;

bool allAre(const void* p, std::size_t bytes, unsigned char v) {
  const auto* b = static_cast<const unsigned char*>(p);
  return std::all_of(b, b + bytes, [v](unsigned char c) { return c == v; });
}

// A kept buffer of any size serves any size asked next: larger or smaller, it comes cleared
// when asked so, and every byte of it can be written.
TEST(PixelPool, AKeptBufferServesTheNextOfAnySizeCleared) {
  PixelPool pool(64u << 20, 10s);
  struct Case {
    std::size_t freed, asked;
  };
  for (const Case c : {Case{1u << 20, 1u << 20}, Case{256u << 10, 3u << 20},
                       Case{3u << 20, 40u << 10}, Case{100'000, 100'003}}) {
    void* first = pool.allocate(c.freed, true);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(allAre(first, c.freed, 0));
    std::memset(first, 0xAB, c.freed);
    const std::size_t reusedBefore = pool.reused();
    pool.release(first, c.freed);
    EXPECT_GE(pool.keptBytes(), c.freed);

    void* next = pool.allocate(c.asked, true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(pool.reused(), reusedBefore + 1) << c.freed << " -> " << c.asked;
    EXPECT_EQ(pool.keptBytes(), 0u);
    EXPECT_TRUE(allAre(next, c.asked, 0)) << c.freed << " -> " << c.asked;
    std::memset(next, 0x5C, c.asked);
    EXPECT_TRUE(allAre(next, c.asked, 0x5C));
    pool.release(next, c.asked);
    pool.empty();
    EXPECT_EQ(pool.keptBytes(), 0u);
  }
}

// A kept buffer a little larger than asked for is given as it is, not cut (cutting unmaps),
// and its whole size comes back with it; one far larger is still cut to size.
TEST(PixelPool, ALittleLargerIsGivenWholeAndComesBackWhole) {
  PixelPool pool(64u << 20, 10s);
  struct Case {
    std::size_t freed, asked, keptAfter;
  };
  for (const Case c : {Case{1u << 20, (1u << 20) - (200u << 10), 1u << 20},
                       Case{1u << 20, 300u << 10, 300u << 10}}) {
    void* first = pool.allocate(c.freed, false);
    ASSERT_NE(first, nullptr);
    std::memset(first, 0xAB, c.freed);
    pool.release(first, c.freed);
    void* next = pool.allocate(c.asked, true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, first) << c.asked;
    EXPECT_TRUE(allAre(next, c.asked, 0)) << c.asked;
    std::memset(next, 0x5C, c.asked);
    pool.release(next, c.asked);
    EXPECT_EQ(pool.keptBytes(), c.keptAfter) << c.asked;
    pool.empty();
  }
}

// Asked for memory to be written whole, a kept buffer comes as it is; the size still fits.
TEST(PixelPool, MemoryToBeOverwrittenIsUsableWhole) {
  PixelPool pool(64u << 20, 10s);
  void* a = pool.allocate(2u << 20, false);
  ASSERT_NE(a, nullptr);
  std::memset(a, 1, 2u << 20);
  pool.release(a, 2u << 20);
  void* b = pool.allocate(1u << 20, false);
  ASSERT_NE(b, nullptr);
  std::memset(b, 2, 1u << 20);
  EXPECT_TRUE(allAre(b, 1u << 20, 2));
  pool.release(b, 1u << 20);
}

TEST(PixelPool, KeepsNoMoreThanItsCapAndLetsIdleBuffersGo) {
  PixelPool pool(3u << 20, 20ms);
  std::vector<void*> held;
  for (int i = 0; i < 5; ++i) held.push_back(pool.allocate(1u << 20, true));
  for (void* p : held) pool.release(p, 1u << 20);
  EXPECT_EQ(pool.keptBytes(), 3u << 20);
  // Unused, they are unmapped by a timed task on the worker pool.
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (pool.keptBytes() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(pool.keptBytes(), 0u);
}

// Drawing threads take and give back buffers at once: none is handed out twice.
TEST(PixelPool, ThreadsNeverShareABuffer) {
  PixelPool pool(16u << 20, 5ms);
  std::vector<std::thread> threads;
  std::vector<int> wrong(6, 0);
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&pool, &wrong, t] {
      for (int i = 0; i < 300; ++i) {
        const std::size_t bytes =
            (40u << 10) + static_cast<std::size_t>((i * 7919 + t) % 97) * 4096;
        auto* p = static_cast<unsigned char*>(pool.allocate(bytes, i % 2 == 0));
        if (!p) continue;
        std::memset(p, t + 1, bytes);
        std::this_thread::yield();
        if (!allAre(p, bytes, static_cast<unsigned char>(t + 1))) ++wrong[t];
        pool.release(p, bytes);
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 6; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

// Through the bitmap: pixels from a kept buffer start transparent or filled, never as the
// last picture left them. Only where this process made no bitmap yet (each test runs alone).
TEST(PixelPool, BitmapsFromKeptBuffersStartClean) {
  static PixelPool pool(32u << 20, 10s);
  if (!engine::setLargePixelMemory(
          {[](std::size_t bytes, bool zeroed) { return pool.allocate(bytes, zeroed); },
           [](void* p, std::size_t bytes) { pool.release(p, bytes); }, 32u << 10}))
    GTEST_SKIP() << "a bitmap was made before in this process";
  for (auto [w, h] : {std::pair{300, 200}, {1024, 700}, {97, 101}}) {
    { const engine::Bitmap junk(w, h, 0xDEADBEEFu); }
    const engine::Bitmap fresh(w, h);
    EXPECT_TRUE(std::all_of(fresh.pixels.begin(), fresh.pixels.end(),
                            [](std::uint32_t p) { return p == 0; }))
        << w << "x" << h;
    { const engine::Bitmap junk(w, h, 0xDEADBEEFu); }
    const engine::Bitmap white(w, h, 0xFFFFFFFFu);
    EXPECT_TRUE(std::all_of(white.pixels.begin(), white.pixels.end(),
                            [](std::uint32_t p) { return p == 0xFFFFFFFFu; }));
    { const engine::Bitmap junk(w, h, 0xDEADBEEFu); }
    engine::Bitmap grown;
    grown.pixels.resize(static_cast<std::size_t>(w) * h);
    EXPECT_TRUE(std::all_of(grown.pixels.begin(), grown.pixels.end(),
                            [](std::uint32_t p) { return p == 0; }));
  }
  EXPECT_GT(pool.reused(), 0u);
}

}  // namespace

// Work cut in parts on kept threads: each part once, nested runs, errors, no threads at all;
// strands in order, timed tasks on time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/strand.h"
#include "engine/worker_pool.h"

namespace {

TEST(WorkerPool, RunsEveryPartOnceWhateverThePoolsSize) {
  for (unsigned threads : {0u, 1u, 3u, 8u}) {
    engine::WorkerPool pool(threads);
    for (std::size_t parts : {0u, 1u, 2u, 7u, 100u}) {
      std::vector<std::atomic<int>> seen(parts);
      pool.run(parts, [&](std::size_t i) { ++seen[i]; });
      for (std::size_t i = 0; i < parts; ++i)
        EXPECT_EQ(seen[i], 1) << threads << " threads, part " << i << " of " << parts;
    }
  }
}

TEST(WorkerPool, PartsRunningPartsOfTheirOwnEndEvenWithOneThread) {
  // Every pool thread is busy with an outer part while the inner parts come: those nobody
  // takes are left to the thread that asked for them.
  for (unsigned threads : {1u, 2u, 4u}) {
    engine::WorkerPool pool(threads);
    std::atomic<int> inner{0};
    pool.run(6, [&](std::size_t) {
      pool.run(5, [&](std::size_t) { pool.run(3, [&](std::size_t) { ++inner; }); });
    });
    EXPECT_EQ(inner, 6 * 5 * 3) << threads;
  }
}

TEST(WorkerPool, PartsRunSideBySide) {
  // Each part waits until all have begun: that ends only if they run at once.
  engine::WorkerPool pool(3);
  std::atomic<int> begun{0};
  pool.run(4, [&](std::size_t) {
    ++begun;
    while (begun < 4) std::this_thread::yield();
  });
  EXPECT_EQ(begun, 4);
}

TEST(WorkerPool, AFailingPartComesOutOnceAllAreDone) {
  engine::WorkerPool pool(3);
  for (std::size_t failing : {0u, 5u}) {
    std::atomic<int> done{0};
    EXPECT_THROW(pool.run(12,
                          [&](std::size_t i) {
                            if (i == failing) throw std::runtime_error("part failed");
                            ++done;
                          }),
                 std::runtime_error);
    EXPECT_EQ(done, 11) << "the other parts ran to their end first";
  }
  std::atomic<int> after{0};
  pool.run(4, [&](std::size_t) { ++after; });
  EXPECT_EQ(after, 4) << "the pool still works";
}

}  // namespace

// A strand's tasks run in the order posted and never two at once, on a pool of any size; its
// end waits for what was posted.
TEST(Strand, RunsItsTasksInOrderOneAtATime) {
  for (unsigned threads : {0u, 1u, 4u}) {
    engine::WorkerPool pool(threads);
    std::vector<int> order;
    std::atomic<int> inside{0}, overlaps{0};
    {
      engine::Strand strand(pool);
      for (int i = 0; i < 200; ++i)
        strand.post([&, i] {
          if (inside.fetch_add(1) != 0) ++overlaps;
          order.push_back(i);
          inside.fetch_sub(1);
        });
    }
    ASSERT_EQ(order.size(), 200u) << threads << " threads";
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i) << threads << " threads";
    EXPECT_EQ(overlaps, 0) << threads << " threads";
  }
}

// A timed task runs once its time has come, not before; while every thread holds a long run()
// part, it runs between the parts.
TEST(WorkerPool, ATimedTaskRunsAtItsTimeEvenWhileTheThreadsAreBusy) {
  using Clock = std::chrono::steady_clock;
  engine::WorkerPool pool(3);
  std::atomic<bool> ran{false};
  Clock::time_point at{};
  const auto when = Clock::now() + std::chrono::milliseconds(20);
  pool.postAt(when, [&] {
    at = Clock::now();
    ran = true;
  });
  // 40 parts of 5 ms on 4 threads: about 50 ms, the pool never idle.
  pool.run(40, [](std::size_t) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  EXPECT_TRUE(ran) << "it waited for the run to end";
  EXPECT_GE(at, when);
}

// Work cut in parts on kept threads: each part once, nested runs, errors, no threads at all.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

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

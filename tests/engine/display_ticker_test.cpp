/*
 * Checks the times at which a DisplayTicker fires, using a virtual clock that moves only when a
 * test advances the loop, and the loop's intake of work from other threads. Tick handlers write
 * the clock's time into a shared list, which is then compared with the expected milliseconds.
 */
#include "engine/display_ticker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/event_loop.h"

namespace {

class Ticks : public ::testing::Test {
 protected:
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  std::vector<std::int64_t> at;
};

TEST_F(Ticks, SixtyASecondOnTheirOwnPhaseWhateverTheRounding) {
  loop.advanceBy(5);
  engine::DisplayTicker ticker(loop);
  ticker.ticks().add("t", [&] { at.push_back(clock.nowMs()); });
  ticker.start();
  ticker.start();  // already running: no second rhythm
  loop.advanceBy(1000);
  ASSERT_EQ(at.size(), 60u);
  // Each tick is due at the start plus n * 1000 / 60, rounded up to a whole millisecond. From 5
  // that is 21.67, 38.33, 55 and 71.67, hence 22, 39, 55 and 72. Rounding from the start each time
  // keeps the error from adding up, so the sixtieth falls exactly on 1005.
  EXPECT_EQ(std::vector<std::int64_t>(at.begin(), at.begin() + 4),
            (std::vector<std::int64_t>{22, 39, 55, 72}));
  EXPECT_EQ(at.back(), 1005);
}

TEST_F(Ticks, AStopFromATickEndsThemAndARestartBeginsANewPhase) {
  engine::DisplayTicker ticker(loop);
  ticker.ticks().add("t", [&] {
    at.push_back(clock.nowMs());
    if (at.size() == 3) ticker.stop();
  });
  ticker.start();
  loop.advanceBy(500);
  EXPECT_EQ(at, (std::vector<std::int64_t>{17, 34, 50}));
  loop.advanceBy(3);  // now 503
  ticker.start();
  // The new phase counts from 503: 519.67 and 536.33 round up to 520 and 537, and the next tick
  // would lie past 543.
  loop.advanceBy(40);
  EXPECT_EQ(at.size(), 5u);
  EXPECT_EQ(at[3], 520);
  EXPECT_EQ(at[4], 537);
}

TEST_F(Ticks, TicksQueuedForAGoneTickerDoNothing) {
  {
    engine::DisplayTicker ticker(loop);
    ticker.ticks().add("t", [&] { at.push_back(clock.nowMs()); });
    ticker.start();
  }
  loop.advanceBy(100);
  EXPECT_TRUE(at.empty());
}

TEST_F(Ticks, PostsFromOtherThreadsRunOnTheLoopAsEventsAndWakeIt) {
  std::atomic<int> wakes{0};
  loop.setWakeUp([&] { ++wakes; });
  std::vector<int> ran;
  std::thread other([&] {
    for (int i = 0; i < 3; ++i) loop.postFromAnyThread([&ran, i] { ran.push_back(i); });
  });
  // Joining first makes it certain that all three posts are in and that nothing else touches the
  // list while it is read.
  other.join();
  EXPECT_EQ(wakes.load(), 3);
  EXPECT_TRUE(ran.empty()) << "nothing runs on the posting thread";
  EXPECT_EQ(loop.nextDueMs(), std::optional<std::int64_t>(0));
  loop.runDue();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

}  // namespace

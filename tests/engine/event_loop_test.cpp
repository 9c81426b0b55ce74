/*
 * Checks the event loop, its timers and the stage's resize events in virtual time, so that no test
 * has to wait. Most tests queue events or start a Timer, move time with advanceBy, and compare a
 * log of time and text. advanceBy runs everything due on the way at its own time, whereas
 * clock.set only moves the clock and leaves the work to runDue, which is how late ticks are
 * produced.
 */
#include "engine/event_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/stage.h"

using engine::EventLoop;
using engine::Timer;

namespace {

class Loop : public ::testing::Test {
 protected:
  using Log = std::vector<std::pair<std::int64_t, std::string>>;
  void note(const std::string& what) { log.emplace_back(clock.nowMs(), what); }

  engine::VirtualClock clock;
  EventLoop loop{clock};
  Log log;
};

}  // namespace

TEST_F(Loop, AdvanceRunsEventsAndTicksInTimeOrderAtTheirOwnTime) {
  Timer t(loop, 200);
  t.ticks().add("t", [&] { note("tick"); });
  loop.postAt(300, [&] { note("b"); });
  loop.postAt(100, [&] { note("a"); });
  loop.postAt(100, [&] {
    note("a2");  // same time: in the order queued
    loop.post([&] { note("follow-up"); });
  });
  t.start();
  // The follow-up is posted while the clock stands at 100, so it runs there, ahead of the tick at
  // 200. Time then goes on to 450 although the last event was at 400, and the timer's next tick is
  // due at 600.
  loop.advanceBy(450);
  EXPECT_EQ(log, (Log{{100, "a"}, {100, "a2"}, {100, "follow-up"}, {200, "tick"}, {300, "b"},
                      {400, "tick"}}));
  EXPECT_EQ(clock.nowMs(), 450);
  EXPECT_EQ(loop.nextDueMs(), 600);
}

TEST_F(Loop, RunDueRunsOnlyWhatIsDueAndDoesNotSpinOnSelfRepostingEvents) {
  loop.postAt(50, [&] { note("later"); });
  // The function captures itself by reference so that it can post itself again, and must therefore
  // outlive the runs of the loop.
  std::function<void()> again = [&] {
    note("again");
    loop.post(again);
  };
  loop.post(again);
  // The event posted during this run is already due, but it waits for the next call. Otherwise
  // runDue would never return.
  loop.runDue();
  EXPECT_EQ(log, (Log{{0, "again"}}));
  loop.runDue();
  EXPECT_EQ(log.size(), 2u);
  clock.set(50);
  loop.runDue();
  EXPECT_EQ(log.back(), (std::pair<std::int64_t, std::string>{50, "later"}));
}

TEST_F(Loop, EndOfEventRunsOnceWhenTheOutermostEventEnds) {
  int ends = 0;
  loop.endOfEvent().add("count", [&] { ++ends; });
  loop.dispatch([&] {
    loop.dispatch([&] { EXPECT_EQ(ends, 0); });
    EXPECT_EQ(ends, 0);
  });
  EXPECT_EQ(ends, 1);
  // An event that throws still counts as ended: the handlers run and the exception reaches the
  // caller.
  EXPECT_THROW(loop.dispatch([] { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_EQ(ends, 2);
  loop.post([] {});
  loop.post([] {});
  // Two posted events are two outermost events, so the count rises from 2 to 4 in a single runDue.
  loop.runDue();
  EXPECT_EQ(ends, 4);
}

TEST_F(Loop, AdvanceNeedsAVirtualClockAndAForwardStep) {
  engine::SteadyClock steady;
  EventLoop real(steady);
  EXPECT_THROW(real.advanceBy(10), std::logic_error);
  EXPECT_THROW(loop.advanceBy(-1), std::invalid_argument);
}

TEST_F(Loop, ThreeTickCountdownActsAtTheThirdInterval) {
  clock.set(250);
  Timer retry(loop, 1000);
  // Two ticks, at 1250 and 2250, use up the count, and the third, at 3250, finds 0 and acts. A
  // count of n therefore acts at tick n + 1.
  int left = 2;
  std::int64_t actedAt = -1;
  int ticks = 0;
  retry.ticks().add("countdown", [&] {
    ++ticks;
    if (left > 0) {
      --left;
      return;
    }
    actedAt = clock.nowMs();
    retry.stop();  // stopping from inside its own tick
  });
  retry.start();
  loop.advanceBy(10'000);
  EXPECT_EQ(actedAt, 250 + 3 * 1000);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(retry.running());
  EXPECT_FALSE(loop.nextDueMs().has_value());
}

TEST_F(Loop, StartingARunningTimerKeepsItsRhythm) {
  Timer t(loop, 1000);
  t.ticks().add("t", [&] { note("tick"); });
  t.start();
  loop.advanceBy(600);
  // If this second start took a new phase at 600, the ticks would come at 1600 and not at 1000 and
  // 2000.
  t.start();
  loop.advanceBy(1500);
  EXPECT_EQ(log, (Log{{1000, "tick"}, {2000, "tick"}}));
}

TEST_F(Loop, LateTicksKeepThePhase) {
  Timer t(loop, 1000);
  t.ticks().add("t", [&] { note("tick"); });
  t.start();
  clock.set(1700);  // the tick runs late...
  loop.runDue();
  EXPECT_EQ(log, (Log{{1700, "tick"}}));
  EXPECT_EQ(loop.nextDueMs(), 2000);  // ...but the next one is still due on the beat
}

TEST_F(Loop, StopCancelsAndARestartTakesANewPhase) {
  Timer t(loop, 100);
  t.ticks().add("t", [&] { note("tick"); });
  t.start();
  loop.advanceBy(150);
  t.stop();
  EXPECT_FALSE(loop.nextDueMs().has_value());
  loop.advanceBy(500);
  t.start();  // at 650
  // Counted from the restart at 650, the tick comes at 750. The old phase would have given 700.
  loop.advanceBy(100);
  EXPECT_EQ(log, (Log{{100, "tick"}, {750, "tick"}}));
  {
    Timer gone(loop, 10);
    gone.ticks().add("t", [&] { note("gone"); });
    gone.start();
  }
  loop.advanceBy(50);
  EXPECT_EQ(log.back().second, "tick");  // a destroyed timer has left the queue
}

TEST_F(Loop, AZeroIntervalStillMovesForward) {
  Timer t(loop, 0);
  int ticks = 0;
  t.ticks().add("t", [&] { ++ticks; });
  t.start();
  // Five ticks in 5 ms mean that a zero interval acts like 1 ms. With a true zero the next tick
  // would always be due at once and advanceBy could not finish.
  loop.advanceBy(5);
  EXPECT_EQ(ticks, 5);
}

TEST(StageEvents, ResizeRunsListenersOnlyOnAChange) {
  engine::VirtualClock clock;
  EventLoop loop(clock);
  engine::Stage stage(loop);
  int runs = 0;
  stage.resizeListeners().add("r", [&] { ++runs; });
  stage.resize(800, 600);
  stage.resize(800, 600);
  EXPECT_EQ(runs, 1);
  stage.resize(800, 601);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(stage.width(), 800);
  EXPECT_EQ(stage.height(), 601);
  stage.resize(-3, 10);  // nonsense sizes become empty, never negative
  EXPECT_EQ(stage.width(), 0);

  // Cleared first so that the mark seen below can only come from the background color.
  stage.clearChanged();
  stage.setBackgroundColor(0x123456);
  EXPECT_TRUE(stage.hasChanges());
  EXPECT_EQ(stage.backgroundColor(), 0x123456u);
}

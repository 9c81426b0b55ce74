// The history in the real app, in this process: a whole snapshot put on the doll as one step
// (the way a pasted or opened doll comes in), and the real art's stacking restored.
#include <gtest/gtest.h>

#include "doll/doll_snapshot.h"
#include "live_app.h"

namespace {

struct Live : livetest::LiveApp {
  Live() : LiveApp(540, 960, 3) {}
  // What the scene shows.
  doll::DollSnapshot now() { return doll::capture(doll::Doll(host.app().node())); }
  app::UndoRedo& history() { return host.app().undoRedo(); }
};

TEST(HistoryLive, AWholeSnapshotIsOneStep) {
  Live app;
  const doll::DollSnapshot start = app.now();
  // Another doll, made elsewhere: items and colours drawn, tails and shoes swapped.
  app.run(
      "tap Randomitembutton\ntap dontshowagain\ntap Randomcolorbutton\ntap dontshowagain\n"
      "tap Panelsbutton2\ntap Category2button1\ntap Category2button3\ntap Swaptailbutton\n"
      "tap Panelsbutton3\ntap Category3button1\ntap Swapshoebutton1");
  const doll::DollSnapshot other = app.now();
  ASSERT_NE(other, start);
  // Makes sure the taps really swapped both pairs, or the stacking would not be tested.
  ASSERT_TRUE(other.swapped[0] && other.swapped[4]);
  // undo() returns false once nothing is left, which ends the loop.
  while (app.history().undo()) {
  }
  app.host.loop().runDue();
  ASSERT_EQ(app.now(), start) << "every step undone gives the start back, stacking and all";

  // Taken after undoing everything, as the base for the counts below.
  std::size_t steps = app.history().history().undoSteps();
  // Dispatched as an event, so the history's end-of-event work runs as well and could show up as
  // an extra step.
  app.host.loop().dispatch([&] { EXPECT_TRUE(app.history().applyAsStep(other)); });
  EXPECT_EQ(app.now(), other);
  EXPECT_EQ(app.history().history().undoSteps(), steps + 1)
      << "one step, and the end of the event adds none";
  app.host.loop().dispatch([&] { EXPECT_FALSE(app.history().applyAsStep(other)); });
  EXPECT_EQ(app.history().history().undoSteps(), steps + 1) << "the doll already shows it";

  app.run("key ctrl+z");
  EXPECT_EQ(app.now(), start);
  app.run("key ctrl+y");
  EXPECT_EQ(app.now(), other);
}

}  // namespace

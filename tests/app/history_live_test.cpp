// The history in the real app, in this process: a whole snapshot put on the doll as one step
// (the way a pasted or opened doll comes in), and the real art's stacking restored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "doll/doll_snapshot.h"
#include "engine/clock.h"
#include "frontend/app_host.h"
#include "frontend/script.h"

namespace {

// Runs the app inside the test process on a virtual clock, so that a test can mix script commands
// with direct calls on the history. Construction answers the consent menu and waits until the
// editor is laid out; after that run() plays commands, now() captures the doll and history() gives
// the undo object.
struct Live {
  // The process id keeps parallel runs apart. Declared before host, whose options are built from
  // it.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dollmaker-history-" + std::to_string(::getpid()));
  frontend::AppHost host{[this] {
                           frontend::Options o;
                           o.width = 540;
                           o.height = 960;
                           o.headless = true;
                           o.seed = 3;
                           o.seedGiven = true;
                           o.artFile = DOLL_ART_DIR "/dollmaker.svg";
                           if (const char* art = std::getenv("DOLLMAKER_TEST_ART")) o.artFile = art;
                           o.dataDir = (dir / "data").string();
                           o.picturesDir = (dir / "pictures").string();
                           return o;
                         }(),
                         std::make_unique<engine::VirtualClock>()};
  std::ostringstream out;
  // Refers to host and out, so it has to be declared after both.
  frontend::ScriptRunner runner{host, out};

  Live() {
    host.quietLog();
    host.start();
    run("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250");
  }
  ~Live() { std::filesystem::remove_all(dir); }
  void run(const std::string& script) {
    std::istringstream in(script);
    for (const auto& c : frontend::parseScript(in)) {
      // A command that returns a duration moves the virtual clock on by it. Due work then runs
      // after every command, so the next one sees its effects.
      if (auto ms = runner.run(c)) host.loop().advanceBy(*ms);
      host.loop().runDue();
    }
  }
  doll::DollSnapshot now() { return doll::capture(host.app().context().doll()); }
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

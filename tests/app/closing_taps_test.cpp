// Boxes that close under the finger: the storage box after a refused save names the folder,
// keeps taps off the editor and closes without asking again; and the second tap of a double
// tap never reaches what a closing box or panel uncovered, while a later tap does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_app.h"

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

std::vector<std::string> dumpsOf(const AppRun& r, const std::string& name) {
  std::vector<std::string> o;
  for (const auto& l : r.lines)
    if (l.rfind("{\"node\":\"" + name + "\"", 0) == 0) o.push_back(l);
  return o;
}
bool shown(const std::string& dumpLine) {
  return dumpLine.find("\"visible\":true") != std::string::npos;
}

struct BoxCase {
  const char* size;
  const char* save;
  const char* dice;  // a tool bar button beside the box
};

class RefusedSave : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RefusedSave, TheBoxNamesTheFolderKeepsTapsOffTheEditorAndCloses) {
  const BoxCase& c = GetParam();
  const auto dir = scratchDir(std::string("refused-") + c.size);
  const std::string size = std::string("--size ") + c.size;
  AppRun where = runApp(std::string(kToEditor) + "locate " + c.dice + "\n", size, dir / "locate");
  ASSERT_EQ(where.exitCode, 0) << where.errors;
  const std::string dice = where.line("{\"node\":\"" + std::string(c.dice) + "\"");
  const std::string at = " " + std::to_string(jsonField(dice, "screenX")) + " " +
                         std::to_string(jsonField(dice, "screenY")) + "\n";

  AppRun r = runApp(std::string(kToEditor) + "permission deny\ntap " + c.save +
                        "\nwait 1\ndump dialogBox\n"
                        // The dice lie outside the box: while it shows, a tap there does nothing.
                        "tap" +
                        at +
                        "wait 1\ndump areyousurebox\nget areyousure\n"
                        "tap dialogBoxClose\nwait 1000\ndump dialogBox\ndump dialogBoxVeil\n"
                        // Closed, the editor takes taps again.
                        "tap" +
                        at + "dump areyousurebox\n",
                    size, dir / "run");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto box = dumpsOf(r, "dialogBox");
  ASSERT_EQ(box.size(), 2u);
  EXPECT_TRUE(shown(box[0]));
  EXPECT_FALSE(shown(box[1])) << "the close control left the box up";
  EXPECT_FALSE(shown(dumpsOf(r, "dialogBoxVeil").back()));
  auto sure = dumpsOf(r, "areyousurebox");
  ASSERT_EQ(sure.size(), 2u);
  EXPECT_FALSE(shown(sure[0])) << "a tap beside the box reached the dice";
  EXPECT_TRUE(r.has(field("areyousure", "5")));
  EXPECT_TRUE(shown(sure[1])) << "after closing, the dice do not work";

  // One refusal, named in the debug log with the folder and the reason; closing asked nothing.
  std::vector<std::string> refusals;
  for (const auto& l : r.logs())
    if (l.rfind("permission refused", 0) == 0) refusals.push_back(l);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0], "permission refused: " + (dir / "run" / "pictures").string() +
                             ": may not be used (the permission was refused)");
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RefusedSave,
                         ::testing::Values(BoxCase{"540x960", "Savepicbutton", "Randomitembutton"},
                                           BoxCase{"1280x800", "Savepicbuttonlandscape",
                                                   "Randomitembuttonlandscape"}),
                         [](const auto& i) {
                           std::string s = i.param.size;
                           s[s.find('x')] = '_';
                           return s;
                         });

// The box's "Try again" still works after a refusal: closed first, then asked again.
TEST(RefusedSave, TryAgainAsksAgainAndSaves) {
  const auto dir = scratchDir("refused-again");
  AppRun r = runApp(
      std::string(kToEditor) +
          "permission deny\ntap Savepicbutton\nwait 1\npermission grant\ntap okaybtn\nwait 1\n"
          "dump dialogBox\ndump dialogBoxVeil\ndump checkMark\n",
      "--size 540x960", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_FALSE(shown(dumpsOf(r, "dialogBox").back()));
  EXPECT_FALSE(shown(dumpsOf(r, "dialogBoxVeil").back()));
  EXPECT_TRUE(shown(dumpsOf(r, "checkMark").back()));
  std::filesystem::remove_all(dir);
}

// A double tap on a button that closes a box or swaps the panel: the second tap lands on what
// appeared under the finger and must do nothing there; the same tap a moment later works.
struct TapCase {
  const char* name;
  const char* size;
  const char* open;   // shows the box or the panel
  const char* point;  // on the closing button, and on what it uncovers
  const char* watch;  // the node whose dump a tap on what lies beneath changes
  const char* draws = "";
};

class DoubleTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(DoubleTap, TheSecondTapDoesNotReachWhatTheClosingUncovered) {
  const TapCase& c = GetParam();
  const auto dir = scratchDir(std::string("double-tap-") + c.name);
  const std::string tap = std::string("tap ") + c.point + "\n",
                    dump = std::string("dump ") + c.watch + "\n";
  AppRun r = runApp(std::string(kToEditor) + c.draws + dump + c.open + tap + tap + dump +
                        "wait 600\n" + tap + dump,
                    std::string("--size ") + c.size, dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto d = dumpsOf(r, c.watch);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[1], d[0]) << "the double tap's second tap reached " << c.watch;
  EXPECT_NE(d[2], d[1]) << "a deliberate later tap did not reach " << c.watch
                        << " (is the point on it?)";
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleTap,
    ::testing::Values(
        // "No" and "Don't ask again" lie over colour swatches, which tint the mouth.
        TapCase{"NoOverASwatch", "1280x800", "tap Clearbuttonlandscape\n", "794 530", "Mouth2"},
        TapCase{"DontAskAgainOverASwatch", "1280x800", "tap Clearbuttonlandscape\n", "700 590",
                "Mouth2"},
        // "Gotoitems" lies over the face page's random button for the extras.
        TapCase{"GotoitemsOverARandomButton", "540x960", "tap Gotocolors\n", "505 926", "Extra1",
                "random 0.9 0.9 0.9 0.9 0.9 0.9 0.9\n"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace

// The note after a save: beside the check mark for a few seconds, after a failed save too,
// and never part of a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/keys/tap_targets.h"
#include "live_app.h"
#include "run_app.h"
#include "window_sizes.h"

namespace fs = std::filesystem;

namespace {

// Checks the note that follows a save in two ways. The parameterised test runs the whole program
// on a script, reads the note's visibility from the dumped lines and compares the saved files. The
// second test drives one live app through many window sizes, reads the note's text and compares
// its rectangle with the window and the buttons. Both depend on scripted waits, so the order and
// length of the waits are part of what is checked.
const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

// Gives one entry for each dump of the note, in script order, so a missing dump changes the length
// and fails the comparison too.
std::vector<bool> noteShown(const AppRun& r) {
  std::vector<bool> o;
  for (const auto& l : r.lines)
    if (l.rfind("{\"node\":\"savedNote\"", 0) == 0)
      o.push_back(l.find("\"visible\":true") != std::string::npos);
  return o;
}

std::string bytes(const fs::path& f) {
  std::stringstream s;
  s << std::ifstream(f, std::ios::binary).rdbuf();
  return s.str();
}

struct NoteCase {
  const char* name;
  const char* size;
  const char* save;
  // When true, a plain file takes the place of the pictures folder, so the save has nowhere to
  // write.
  bool folderIsAFile;
};

class SaveNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SaveNote, ShowsForAFewSecondsAndStaysOutOfPictures) {
  const NoteCase& c = GetParam();
  const fs::path dir = scratchDir(std::string("note-") + c.name);
  if (c.folderIsAFile) std::ofstream(dir / "pictures") << "not a folder";
  // By the script's waits, the third dump comes 3901 ms after the second save but 4902 ms after
  // the first, so it shows the note only if the second save restarted its time. The last dump
  // comes at 4101 ms, past the four seconds.
  const std::string save = std::string("tap ") + c.save + "\nwait 1\n";
  // A second save while the first one's note shows.
  AppRun r = runApp(std::string(kToEditor) + save + "dump savedNote\nwait 1000\n" + save +
                        "dump savedNote\nwait 3900\ndump savedNote\nwait 200\ndump savedNote\n",
                    std::string("--size ") + c.size, dir);
  // This holds for the failed save as well: it must not end the run with an error.
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // Up after each save, still up just before four seconds after the last, gone after.
  EXPECT_EQ(noteShown(r), (std::vector<bool>{true, true, true, false}));
  if (c.folderIsAFile) {
    fs::remove(dir / "pictures");
  } else {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir / "pictures")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 2u);
    // Both saves are of the same unchanged doll, so their files must match byte for byte. The
    // order in which the folder lists them does not matter.
    EXPECT_EQ(bytes(files[0]), bytes(files[1]))
        << "the second picture differs: the note got into it";
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveNote,
                         ::testing::Values(NoteCase{"portrait", "540x960", "Savepicbutton", false},
                                           NoteCase{"wide", "1280x800", "Savepicbuttonlandscape",
                                                    false},
                                           NoteCase{"failed", "540x960", "Savepicbutton", true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// Cuts out the raw JSON after the eight characters of "value": up to the last brace. Text keeps
// its quotes, and {"value":null} gives null, so the two cannot be confused.
std::string noteRead(livetest::LiveApp& app) {
  const std::string out = app.run("get note");
  return out.substr(out.find("\"value\":") + 8, out.rfind('}') - out.find("\"value\":") - 8);
}

// The note says where the picture went, the folder as the user knows it; it lies over no
// control, takes no taps and goes after four seconds. While zoomed, Ctrl+S says why nothing
// was saved.
TEST(SaveNotePlace, SaysWhereCoversNoControlAndTakesNoTaps) {
  livetest::LiveApp app;
  const char* home = std::getenv("HOME");
  // Copied into a string because the setenv below may invalidate the pointer getenv returned. HOME
  // becomes the app's folder so that its pictures folder reads as ~/pictures in the note.
  const std::string oldHome = home ? home : "";
  ::setenv("HOME", app.dir.c_str(), 1);
  app.run("permission grant");
  engine::Stage& stage = app.host.stage();
  for (WindowSize s : {WindowSize{540, 960},
                       {680, 1000},
                       {800, 1000},
                       {1280, 800},
                       {360, 400},
                       {400, 1100},
                       {1920, 1080},
                       {3000, 1440},
                       {8192, 4096}}) {
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    app.run("resize " + std::to_string(s.w) + " " + std::to_string(s.h) + "\nkey ctrl+s\nwait 1");
    const std::string text = noteRead(app);
    EXPECT_EQ(text.rfind("\"Saved dollmaker-", 0), 0u) << at << ": " << text;
    EXPECT_NE(text.find(".png in ~/pictures\""), std::string::npos) << at << ": " << text;
    const engine::Node& note = app.node("savedNote");
    // The note's own bounds are carried through its global placement so they can be compared with
    // the window and the button rectangles.
    const engine::Rect r = note.globalPlacement().apply(note.contentBounds());
    EXPECT_GE(r.x, 0) << at;
    EXPECT_GE(r.y, 0) << at;
    EXPECT_LE(r.right(), s.w) << at;
    EXPECT_LE(r.bottom(), s.h) << at;
    for (const app::TapTarget& t : app::buttonsInReadingOrder(stage, stage.root())) {
      const engine::Rect& b = t.rect;
      // Two rectangles are apart when one ends at or before the start of the other on either axis,
      // so touching edges are allowed.
      const bool apart =
          b.right() <= r.x || r.right() <= b.x || b.bottom() <= r.y || r.bottom() <= b.y;
      EXPECT_TRUE(apart) << at << ": the note lies over " << t.node->name();
    }
    // Looking up the middle of the note must find no button, not even the note itself.
    EXPECT_EQ(stage.buttonAt(r.x + r.w / 2, r.y + r.h / 2), nullptr) << at;
    // Emptied after each size, since the check after the zoomed save expects no picture in the
    // folder.
    for (const auto& f : fs::directory_iterator(app.dir / "pictures")) fs::remove(f.path());
  }
  // With the wait of 1 after the last save, this makes 4001 ms, just past the note's time.
  app.run("wait 4000");
  EXPECT_EQ(noteRead(app), "null");
  app.run("resize 540 960\ntap zoombutton\nkey ctrl+s\nwait 1");
  EXPECT_EQ(noteRead(app), "\"Not saved while zoomed in: zoom out first (Escape)\"");
  EXPECT_TRUE(fs::is_empty(app.dir / "pictures"));
  ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace

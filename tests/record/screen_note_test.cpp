// Every doll that comes or goes is said on screen: the note after a copy, a refused code, a
// picture without a doll, a missing or unreadable file, at start as well as later; the debug
// lines say the whole reason as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_app.h"

namespace fs = std::filesystem;

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

struct NoteCase {
  const char* name;
  const char* size;
  const char* steps;  // after the editor shows; FOLDER stands for the run's scratch folder
  const char* note;   // the note as `get note` prints it
  const char* log;    // the start of the debug line the step writes, or empty
};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
  return s;
}

class ScreenNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(ScreenNotes, SayWhatHappenedForFourSeconds) {
  const NoteCase& c = GetParam();
  const fs::path dir = scratchDir(std::string("screen-note-") + c.name);
  std::ofstream(dir / "plain.png") << "not a picture at all";
  fs::create_directories(dir / "a folder.png");
  const std::string steps = replaced(c.steps, "FOLDER", dir.string());
  AppRun r = runApp(std::string(kToEditor) + "get dollcode\n" + steps +
                        "get note\nwait 3900\nget note\nwait 200\nget note\nget dollcode\n",
                    std::string("--size ") + c.size, dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> notes, codes;
  for (const auto& l : r.lines) {
    if (l.rfind("{\"field\":\"note\"", 0) == 0) notes.push_back(l);
    if (l.rfind("{\"field\":\"dollcode\"", 0) == 0) codes.push_back(l);
  }
  const std::string shown = field("note", std::string("\"") + c.note + "\"");
  EXPECT_EQ(notes, (std::vector<std::string>{shown, shown, field("note", "null")}));
  ASSERT_EQ(codes.size(), 2u);
  if (std::string(c.note) != "Code copied") {
    EXPECT_EQ(codes[0], codes[1]) << "the doll changed";
  }
  if (*c.log) {
    bool found = false;
    for (const auto& l : r.logs()) found = found || l.rfind(c.log, 0) == 0;
    EXPECT_TRUE(found) << "no debug line starting " << c.log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenNotes,
    ::testing::Values(NoteCase{"copy", "1080x1920", "key ctrl+c\n", "Code copied", ""},
                      NoteCase{"bad-code", "1280x800", "paste AAAA-not-a-code\n", "Not a doll code",
                               "paste failed: "},
                      NoteCase{"plain-text", "1080x1920", "clipboard hello there\nkey ctrl+v\n",
                               "Not a doll code", "paste failed: "},
                      NoteCase{"empty-clipboard", "800x800", "key ctrl+v\n",
                               "The clipboard holds no text",
                               "paste failed: the clipboard holds no text"},
                      NoteCase{"missing", "1280x800", "open FOLDER/missing.png\n",
                               "File not found missing.png", "open failed: "},
                      NoteCase{"unreadable", "1080x1920", "open FOLDER/plain.png\n",
                               "Cannot read this file plain.png", "open failed: "},
                      NoteCase{"folder", "1280x800", "open FOLDER/a folder.png\n",
                               "Cannot read this file a folder.png", "open failed: "}),
    [](const auto& test) {
      std::string n = test.param.name;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

// A picture without a doll record: a save of the app's own with its record taken out is
// not at hand, so a plain PNG made by the app's capture stands for another program's picture.
TEST(ScreenNotes, APictureWithoutADollAndAMissingFileAtStart) {
  const fs::path dir = scratchDir("screen-note-nodoll");
  const std::string shot = (dir / "shot.png").string();
  AppRun made =
      runApp(std::string(kToEditor) + "capture " + shot + "\n", "--size 800x600", dir / "made");
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  AppRun r = runApp(std::string(kToEditor) + "open " + shot + "\nget note\n", "--size 800x600",
                    dir / "opened");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("note", "\"This picture holds no doll shot.png\""))) << r.errors;

  // From the command line: said at once, over the start screen, and the editor still opens
  // with the start doll.
  AppRun start =
      runApp("get note\n" + std::string(kToEditor) + "get note\n",
             "--size 1080x1920 -- '" + (dir / "missing.png").string() + "'", dir / "start");
  ASSERT_EQ(start.exitCode, 0) << start.errors;
  EXPECT_TRUE(start.has(field("note", "\"File not found missing.png\""))) << start.errors;
}

}  // namespace

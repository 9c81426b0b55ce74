// The note after a save: beside the check mark for a few seconds, after a failed save too,
// and never part of a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_app.h"

namespace fs = std::filesystem;

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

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
  bool folderIsAFile;
};

class SaveNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SaveNote, ShowsForAFewSecondsAndStaysOutOfPictures) {
  const NoteCase& c = GetParam();
  const fs::path dir = scratchDir(std::string("note-") + c.name);
  if (c.folderIsAFile) std::ofstream(dir / "pictures") << "not a folder";
  const std::string save = std::string("tap ") + c.save + "\nwait 1\n";
  // A second save while the first one's note shows.
  AppRun r = runApp(std::string(kToEditor) + save + "dump savedNote\nwait 1000\n" + save +
                        "dump savedNote\nwait 3900\ndump savedNote\nwait 200\ndump savedNote\n",
                    std::string("--size ") + c.size, dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // Up after each save, still up just before four seconds after the last, gone after.
  EXPECT_EQ(noteShown(r), (std::vector<bool>{true, true, true, false}));
  if (c.folderIsAFile) {
    fs::remove(dir / "pictures");
  } else {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir / "pictures")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 2u);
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

// The gallery of saved dolls through the real program: newest first, a tile opens its doll as
// one step, pages and keys, the trash with its question (into a scratch trash), files that are
// no doll left out, and the last run's doll after a kill -9.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "killed_app.h"
#include "run_app.h"

namespace fs = std::filesystem;

namespace {

// Runs the program with scripts of one command per line and checks the gallery by the JSON lines
// it prints back. saveThree fills a scratch directory in a first run; the trash, order and page
// tests then change what lies in its pictures folder and start a second run on the same directory.
// That second run begins with kAgain, because the consent is already stored there. The kill test
// makes its first run with runAndKill instead and looks for the unsaved doll afterwards.
const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";
const char* kAgain = "tap Firstbutton\nwait 250\n";  // the consent answered before

// Gives the raw JSON text of each value, in the order printed, by cutting off the head and the
// closing brace. A line {"field":"historySteps","value":1} gives 1, while a string keeps its
// quotes, so expected strings must carry them too.
std::vector<std::string> values(const AppRun& r, const std::string& name) {
  std::vector<std::string> o;
  const std::string head = "{\"field\":\"" + name + "\",\"value\":";
  for (const auto& l : r.lines)
    if (l.rfind(head, 0) == 0) o.push_back(l.substr(head.size(), l.size() - head.size() - 1));
  return o;
}

// Three dolls saved in one run, with the code of each; their files, oldest written first.
struct Saved {
  fs::path dir;
  std::string startCode;
  // codes[i] belongs to files[i], both from oldest to newest, so a tile's doll can be looked up by
  // its picture.
  std::vector<std::string> codes;
  std::vector<fs::path> files;
};

// A function that returns a value can't use ASSERT, so a failed run comes back with codes and
// files empty. Callers must check that there are three files before indexing.
Saved saveThree(const std::string& name) {
  Saved s;
  s.dir = scratchDir(name);
  // The code is read right after each save, before the next tap changes the doll, so it is the
  // code of the picture just written.
  const std::string save = "tap Savepicbutton\nwait 100\nget dollcode\n";
  AppRun r = runApp(std::string(kToEditor) + "get dollcode\npermission grant\n" +
                        "tap Nosebutton3\n" + save + "tap Nosebutton4\n" + save +
                        "tap Panelsbutton2\ntap Hairvisibilitybutton1\n" + save,
                    "--size 540x960 --seed 3", s.dir);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> codes = values(r, "dollcode");
  EXPECT_EQ(codes.size(), 4u);
  if (codes.size() != 4u) return s;
  s.startCode = codes[0];
  // Of the four codes the first was read before any change; the other three go with the saves.
  s.codes.assign(codes.begin() + 1, codes.end());
  for (const auto& e : fs::directory_iterator(s.dir / "pictures")) s.files.push_back(e.path());
  // Directory order is unspecified, hence the sort by write time; equal times fall back to the
  // path to keep the order strict.
  std::sort(s.files.begin(), s.files.end(), [](const fs::path& a, const fs::path& b) {
    return fs::last_write_time(a) < fs::last_write_time(b) ||
           (fs::last_write_time(a) == fs::last_write_time(b) && a < b);
  });
  return s;
}

// Whole minutes between files make the order independent of how fast the saves followed each
// other.
void writtenAt(const fs::path& f, int minutesAgo) {
  fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
}

TEST(Gallery, ListsNewestFirstAndATileOpensItsDollAsOneStep) {
  Saved s = saveThree("gallery-order");
  ASSERT_EQ(s.files.size(), 3u);
  // Written in another order than saved: the second newest, then the third, then the first.
  writtenAt(s.files[1], 1);
  writtenAt(s.files[2], 2);
  writtenAt(s.files[0], 3);
  // Both entries end in .png but neither is a picture: one is junk bytes, the other a directory.
  // The count must stay at 3.
  std::ofstream(s.dir / "pictures" / "not-a-picture.png") << "junk";
  fs::create_directories(s.dir / "pictures" / "folder.png");
  // Ends in an unfinished tile name, to which the script adds 1, 2 or 3. The gallery is opened
  // anew each time because opening a doll closes it.
  const std::string one = "tap Gallerybutton\nget galleryPictures\ntap Gallerytile";
  AppRun r =
      runApp(std::string(kAgain) + one + "1\nget dollcode\nget historySteps\nget galleryPage\n" +
                 one + "2\nget dollcode\n" + one + "3\nget dollcode\nkey ctrl+z\nkey ctrl+z\n" +
                 "key ctrl+z\nget dollcode\n",
             "--size 540x960", s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(values(r, "galleryPictures"), (std::vector<std::string>{"3", "3", "3"}));
  // With the times set above, tiles 1, 2 and 3 are files 1, 2 and 0. Three undos for three opened
  // dolls must then end at the start doll.
  EXPECT_EQ(values(r, "dollcode"),
            (std::vector<std::string>{s.codes[1], s.codes[2], s.codes[0], s.startCode}));
  EXPECT_EQ(values(r, "historySteps"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(values(r, "galleryPage"), (std::vector<std::string>{"null"}));
}

TEST(Gallery, PagesKeysAndFocusStayInside) {
  Saved s = saveThree("gallery-pages");
  ASSERT_EQ(s.files.size(), 3u);
  // Ten pictures: a page of eight and one of two.
  for (int i = 0; i < 7; ++i)
    fs::copy_file(s.files[0], s.dir / "pictures" / ("copy-" + std::to_string(i) + ".png"));
  AppRun r =
      runApp(std::string(kAgain) +
                 "key ctrl+o\nget galleryPictures\nget galleryPage\nkey pagedown\n"
                 "get galleryPage\ndump Gallerytile2\ndump Gallerytile3\nkey pagedown\n"
                 "get galleryPage\ntap Galleryback\nget galleryPage\ntap Gallerynext\n"
                 "key pageup\nget galleryPage\nkey tab\nget focus\nkey tab\nget focus\n"
                 "key ctrl+z\nget historySteps\nkey escape\nget galleryPage\n"
                 "tap Gallerybuttonlandscape\nget galleryPage\ntap Galleryclose\nget galleryPage\n",
             "--size 1280x800", s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(values(r, "galleryPictures"), (std::vector<std::string>{"10"}));
  // In order: opened on 1, page down to 2, a second page down stays on 2, back to 1, next and page
  // up end on 1, escape closes, the landscape button opens on 1, close shuts it.
  EXPECT_EQ(values(r, "galleryPage"),
            (std::vector<std::string>{"1", "2", "2", "1", "1", "null", "1", "null"}));
  EXPECT_NE(r.line("{\"node\":\"Gallerytile2\"").find("\"visible\":true"), std::string::npos);
  EXPECT_NE(r.line("{\"node\":\"Gallerytile3\"").find("\"visible\":false"), std::string::npos);
  for (const std::string& f : values(r, "focus"))
    EXPECT_EQ(f.rfind("\"Gallery", 0), 0u) << "the focus left the gallery: " << f;
  EXPECT_EQ(values(r, "historySteps"), (std::vector<std::string>{"0"})) << "undo behind the box";
}

TEST(Gallery, TheTrashAsksThenMovesThePictureToTheTrash) {
  Saved s = saveThree("gallery-trash");
  ASSERT_EQ(s.files.size(), 3u);
  // The trash lies under XDG_DATA_HOME, so the variable points into the scratch directory for this
  // run. It is unset before the first ASSERT, which could return early and leave it set for later
  // tests.
  const fs::path home = s.dir / "xdg-data";
  fs::create_directories(home);
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  // The second tap on the tile asks again without another tap on Gallerytrash, so answering no
  // must leave the trash mode on.
  AppRun r = runApp(std::string(kAgain) +
                        "tap Gallerybutton\ntap Gallerytrash\ntap Gallerytile1\n"
                        "dump Gallerytrashask\nget focus\nkey tab\nget focus\ntap Gallerytrashno\n"
                        "get galleryPictures\ntap Gallerytile1\ntap Gallerytrashyes\n"
                        "get galleryPictures\nget note\nget dollcode\n",
                    "--size 540x960", s.dir);
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.line("{\"node\":\"Gallerytrashask\"").find("\"visible\":true"), std::string::npos);
  EXPECT_EQ(values(r, "galleryPictures"), (std::vector<std::string>{"3", "2"}));
  // The write times are untouched here, so tile 1 is the last picture saved, at the end of the
  // sorted list.
  const std::string newest = s.files[2].filename().string();
  EXPECT_EQ(values(r, "note"), (std::vector<std::string>{"\"Moved to the trash " + newest + "\""}));
  EXPECT_EQ(values(r, "dollcode"), (std::vector<std::string>{s.startCode})) << "a doll opened";
  EXPECT_FALSE(fs::exists(s.files[2]));
  EXPECT_TRUE(fs::exists(home / "Trash" / "files" / newest)) << "not in the trash";
  EXPECT_TRUE(fs::exists(s.files[0]) && fs::exists(s.files[1]));
  for (const std::string& f : values(r, "focus"))
    EXPECT_TRUE(f == "\"Gallerytrashyes\"" || f == "\"Gallerytrashno\"" || f == "null") << f;
}

TEST(Gallery, TheLastDollComesBackAfterAKill) {
  const fs::path dir = scratchDir("gallery-last");
  const std::string steps = std::string(kToEditor) +
                            "tap Nosebutton3\ntap Panelsbutton2\ntap Hairvisibilitybutton1\n"
                            "wait 1\ndump Gallerylast\nget dollcode\n";
  ASSERT_TRUE(runAndKill(steps, "--size 540x960", dir, "\"dollcode\""));
  std::string killedCode;
  {
    // The killed run leaves no AppRun, so its output is read from out.txt. The whole line is kept,
    // to be compared with whole lines below.
    std::ifstream out(dir / "out.txt");
    for (std::string l; std::getline(out, l);)
      if (l.rfind("{\"field\":\"dollcode\"", 0) == 0) killedCode = l;
  }
  ASSERT_FALSE(killedCode.empty());
  AppRun r = runApp(std::string(kAgain) +
                        "get dollcode\ntap Gallerybutton\ndump Gallerylast\ntap Gallerylast\n"
                        "get dollcode\nget historySteps\nget galleryPage\n",
                    "--size 540x960", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> codes;
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"dollcode\"", 0) == 0) codes.push_back(l);
  ASSERT_EQ(codes.size(), 2u);
  // The last doll is only offered through its tile: the first code is read before the tile is
  // tapped, the second after it.
  EXPECT_NE(codes[0], killedCode) << "a plain start brought back the last doll";
  EXPECT_EQ(codes[1], killedCode);
  EXPECT_TRUE(r.has(field("historySteps", "1")));
  EXPECT_NE(r.line("{\"node\":\"Gallerylast\"").find("\"visible\":true"), std::string::npos);

  // A run whose last doll is the start doll shows no tile for it.
  const fs::path fresh = scratchDir("gallery-last-fresh");
  // A fresh directory has no stored consent, so this run needs kToEditor rather than kAgain.
  AppRun none = runApp(std::string(kToEditor) + "tap Gallerybutton\ndump Gallerylast\n",
                       "--size 540x960", fresh);
  ASSERT_EQ(none.exitCode, 0) << none.errors;
  EXPECT_NE(none.line("{\"node\":\"Gallerylast\"").find("\"visible\":false"), std::string::npos);
}

}  // namespace

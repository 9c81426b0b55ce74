// Saving the picture through the real program: the permission's answers, the files that
// appear (or do not), the check marks and the screen after the save, in every layout.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "golden.h"
#include "run_app.h"
#include "scratch_mount.h"

namespace fs = std::filesystem;

namespace {

// Opting out from the menu enters the editor at once; 250 ms later it is laid out.
const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

// The `dump` lines of one node, in the order they were printed.
std::vector<std::string> dumpsOf(const AppRun& r, const std::string& name) {
  std::vector<std::string> o;
  for (const auto& l : r.lines)
    if (l.rfind("{\"node\":\"" + name + "\"", 0) == 0) o.push_back(l);
  return o;
}
bool shown(const std::string& dumpLine) {
  return dumpLine.find("\"visible\":true") != std::string::npos;
}

std::vector<fs::path> pictures(const fs::path& folder) {
  std::vector<fs::path> o;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return o;
  for (const auto& e : fs::directory_iterator(folder)) o.push_back(e.path());
  std::sort(o.begin(), o.end());
  return o;
}

bool hasLogStartingWith(const AppRun& r, const std::string& prefix) {
  for (const auto& l : r.logs())
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

// The pictures folder as a case leaves it before the run.
enum class Folder { Fresh, IsAFile, ReadOnly, Full };

struct SaveCase {
  const char* name;
  const char* size;
  std::string script;  // after reaching the editor
  Folder folder = Folder::Fresh;
  int files = 1;
  const char* mark = "checkMark";  // the check mark that plays, or nullptr
  const char* log = nullptr;       // a debug line (its start) that must be written
  bool dialogAtEnd = false;
  bool colourPanelAtEnd = false;  // wide layout: the colour panel stays open
  friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }
};

// What every case dumps at its end, and after the check mark has had its time.
const char* kEnd =
    "dump checkMark\ndump checkMarklandscape\nwait 400\n"
    "dump checkMark\ndump checkMarklandscape\ndump dialogBox\ndump Watermark\n"
    "dump Panels1\ndump Panels2\ndump Panels2color\ndump Panels3\ndump Panels3landscape\n"
    "dump Background\n";

class SaveScenario : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveScenario, Behaves) {
  const SaveCase& c = GetParam();
  const fs::path dir = scratchDir(std::string("save-") + c.name);
  const fs::path folder = dir / "pictures";
  std::optional<ScratchMount> mount;
  if (c.folder == Folder::IsAFile) std::ofstream(folder) << "not a folder";
  if (c.folder == Folder::ReadOnly || c.folder == Folder::Full) {
    mount.emplace(folder, c.folder == Folder::ReadOnly ? "ro,size=64k" : "size=24k");
    if (!mount->ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  }
  AppRun r = runApp(std::string(kToEditor) + c.script + kEnd, std::string("--size ") + c.size, dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;

  std::vector<fs::path> files =
      c.folder == Folder::IsAFile ? std::vector<fs::path>{} : pictures(folder);
  EXPECT_EQ(static_cast<int>(files.size()), c.files);
  if (c.log) {
    EXPECT_TRUE(hasLogStartingWith(r, c.log)) << c.log;
  }
  if (c.folder == Folder::IsAFile) {
    std::ifstream in(folder);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "not a folder");
  }

  // The check mark: shown right after the file is there, gone once it has run.
  for (const char* mark : {"checkMark", "checkMarklandscape"}) {
    auto d = dumpsOf(r, mark);
    ASSERT_EQ(d.size(), 2u);
    const bool plays = c.mark && std::string(c.mark) == mark;
    EXPECT_EQ(shown(d[0]), plays) << mark << " after the save: " << d[0];
    EXPECT_FALSE(shown(d[1])) << mark << " once run: " << d[1];
    EXPECT_EQ(jsonField(d[1], "page"), 1) << "ready again on its first picture";
  }
  EXPECT_EQ(shown(dumpsOf(r, "dialogBox").back()), c.dialogAtEnd);
  EXPECT_FALSE(shown(dumpsOf(r, "Watermark").back()));
  const bool wide = std::string(c.size) == "1280x800";
  EXPECT_EQ(shown(dumpsOf(r, "Panels1").back()), !wide);
  EXPECT_TRUE(shown(dumpsOf(r, "Panels2").back()));
  EXPECT_EQ(shown(dumpsOf(r, "Panels3").back()), !wide);
  EXPECT_EQ(shown(dumpsOf(r, "Panels3landscape").back()), wide);
  EXPECT_EQ(shown(dumpsOf(r, "Panels2color").back()), c.colourPanelAtEnd);

  // Every file is a whole picture of the backdrop's size on the screen, without a
  // transparent pixel, and none has replaced another.
  const std::string bg = dumpsOf(r, "Background").back();
  std::set<std::string> names;
  for (const auto& f : files) {
    names.insert(f.filename().string());
    EXPECT_EQ(f.filename().string().rfind("dollmaker-", 0), 0u) << f;
    RgbaImage img;
    ASSERT_TRUE(readPng(f, img)) << f;
    EXPECT_EQ(img.width, static_cast<int>(std::trunc(jsonField(bg, "width"))));
    EXPECT_EQ(img.height, static_cast<int>(std::trunc(jsonField(bg, "height"))));
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) ASSERT_EQ(img.pixels[i], 255) << f;
  }
  EXPECT_EQ(names.size(), files.size());
  mount.reset();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveScenario,
    ::testing::Values(
        // The colour panel open: the save closes it in the portrait and middle layouts.
        SaveCase{"GrantedPortrait", "540x960", "tap Gotocolors\ntap Savepicbutton\nwait 1\n"},
        SaveCase{"GrantedMiddle", "800x1000", "tap Gotocolors\ntap Savepicbutton\nwait 1\n"},
        SaveCase{"GrantedWide", "1280x800", "tap Savepicbuttonlandscape\nwait 1\n", Folder::Fresh,
                 1, "checkMarklandscape", nullptr, false, true},
        // The box shows while refused; the press hides it and asks once more.
        SaveCase{"RefusedThenOkayThenGranted", "540x960",
                 "permission deny\ntap Savepicbutton\nwait 1\npermission grant\npress "
                 "okaybtn\nwait 1\n"},
        // In the wide layout the one press saves once, through the landscape tool bar.
        SaveCase{"RefusedThenOkayWide", "1280x800",
                 "permission deny\ntap Savepicbuttonlandscape\nwait 1\npermission grant\npress "
                 "okaybtn\nwait 1\n",
                 Folder::Fresh, 1, "checkMarklandscape", nullptr, false, true},
        SaveCase{"RefusedStaysRefused", "540x960", "permission deny\ntap Savepicbutton\nwait 1\n",
                 Folder::Fresh, 0, nullptr, nullptr, true},
        SaveCase{"RequestFailsAtOnce", "540x960", "permission fail\ntap Savepicbutton\nwait 1\n",
                 Folder::Fresh, 0, nullptr, "request error..."},
        SaveCase{
            "OkayWhoseRequestFails", "540x960",
            "permission deny\ntap Savepicbutton\nwait 1\npermission fail\npress okaybtn\nwait 1\n",
            Folder::Fresh, 0, nullptr, "request error..."},
        SaveCase{"PhotosUnsupported", "540x960",
                 "photos unsupported\ntap Gotocolors\ntap Savepicbutton\nwait 1\n", Folder::Fresh,
                 0, nullptr, "not supported."},
        SaveCase{"FolderIsAFile", "540x960", "tap Savepicbutton\nwait 1\n", Folder::IsAFile, 0,
                 nullptr, "save failed: "},
        SaveCase{"FolderReadOnly", "540x960", "tap Savepicbutton\nwait 1\n", Folder::ReadOnly, 0,
                 nullptr, "save failed: "},
        SaveCase{"DiskFull", "540x960", "tap Savepicbutton\nwait 1\n", Folder::Full, 0, nullptr,
                 "save failed: "},
        SaveCase{"TwoSaves", "540x960", "tap Savepicbutton\nwait 400\ntap Savepicbutton\nwait 1\n",
                 Folder::Fresh, 2}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SaveFailure, TheDebugLineNamesTheFileAndTheReason) {
  const fs::path dir = scratchDir("save-reason");
  ScratchMount full(dir / "pictures", "size=24k");
  if (!full.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  AppRun r = runApp(std::string(kToEditor) + "tap Savepicbutton\nwait 1\n", "--size 540x960", dir);
  std::string line;
  for (const auto& l : r.logs())
    if (l.rfind("save failed: ", 0) == 0) line = l;
  const std::string file = (dir / "pictures").string() + "/dollmaker-";
  EXPECT_EQ(line.rfind("save failed: " + file, 0), 0u) << line;
  EXPECT_NE(line.find(".png: No space left on device"), std::string::npos) << line;
}

// A save while the mark still runs shows it on from where it is; it hides at its 13th
// picture as usual and rests on its first.
TEST(CheckMark, ASaveWhileItRunsLetsItRunOn) {
  const fs::path dir = scratchDir("save-running");
  AppRun r = runApp(std::string(kToEditor) +
                        "tap Savepicbutton\nwait 1\nwait 100\ndump checkMark\n"
                        "tap Savepicbutton\nwait 50\ndump checkMark\nwait 1000\ndump checkMark\n",
                    "--size 540x960", dir);
  auto d = dumpsOf(r, "checkMark");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_TRUE(shown(d[0]));
  const double before = jsonField(d[0], "page");
  EXPECT_GT(before, 1);
  EXPECT_TRUE(shown(d[1]));
  EXPECT_GT(jsonField(d[1], "page"), before) << "not started over";
  EXPECT_FALSE(shown(d[2]));
  EXPECT_EQ(jsonField(d[2], "page"), 1);
  EXPECT_EQ(pictures(dir / "pictures").size(), 2u);
  fs::remove_all(dir);
}

// A save after the mark has hidden itself, while it runs its hidden tail, plays it afresh:
// left to run on, it would stop on its first picture still shown.
TEST(CheckMark, ASaveInItsHiddenTailPlaysItAfresh) {
  const fs::path dir = scratchDir("save-tail");
  AppRun r = runApp(std::string(kToEditor) +
                        "tap Savepicbutton\nwait 0\nwait 220\ndump checkMark\n"
                        "tap Savepicbutton\nwait 0\ndump checkMark\nwait 1000\ndump checkMark\n",
                    "--size 540x960", dir);
  auto d = dumpsOf(r, "checkMark");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_FALSE(shown(d[0]));
  EXPECT_GT(jsonField(d[0], "page"), 13);
  EXPECT_TRUE(shown(d[1]));
  EXPECT_EQ(jsonField(d[1], "page"), 1);
  EXPECT_FALSE(shown(d[2]));
  EXPECT_EQ(jsonField(d[2], "page"), 1);
  fs::remove_all(dir);
}

// One picture per display tick, 60 a second: the 13th picture, 12 ticks after the start,
// hides the mark; it is back on its first when the last picture has passed.
TEST(CheckMark, AdvancesOnePicturePerDisplayTick) {
  const fs::path dir = scratchDir("save-ticks");
  std::string script = std::string(kToEditor) + "tap Savepicbutton\nwait 0\n";
  for (int i = 0; i < 20; ++i) script += "dump checkMark\nwait 17\n";
  AppRun r = runApp(script, "--size 540x960", dir);
  auto d = dumpsOf(r, "checkMark");
  ASSERT_EQ(d.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    // 17 ms steps: the ticks come at 17, 34, 50, 67, ... so after step i, i ticks have come
    // (as long as i * 17 stays within the next tick).
    const int page = i < 16 ? i + 1 : 1;
    EXPECT_EQ(jsonField(d[i], "page"), page) << "step " << i << ": " << d[i];
    EXPECT_EQ(shown(d[i]), page < 13 && !(i >= 16)) << "step " << i;
  }
  fs::remove_all(dir);
}

// The confirmation box, left open over the backdrop, is part of the picture.
TEST(SavedPicture, AConfirmationBoxLeftOpenIsInThePicture) {
  const fs::path dir = scratchDir("save-confirm");
  AppRun probe = runApp(std::string(kToEditor) + "tap Clearbutton\ndump areyousurebox\n",
                        "--size 540x960", dir);
  ASSERT_TRUE(shown(dumpsOf(probe, "areyousurebox").back())) << "the clear button opens its box";
  fs::remove_all(dir / "pictures");
  AppRun without =
      runApp(std::string(kToEditor) + "tap Savepicbutton\nwait 1\n", "--size 540x960", dir / "a");
  AppRun with = runApp(std::string(kToEditor) + "tap Clearbutton\ntap Savepicbutton\nwait 1\n",
                       "--size 540x960", dir / "b");
  auto a = pictures(dir / "a/pictures"), b = pictures(dir / "b/pictures");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  RgbaImage ia, ib;
  ASSERT_TRUE(readPng(a[0], ia));
  ASSERT_TRUE(readPng(b[0], ib));
  EXPECT_NE(ia.pixels, ib.pixels);
  fs::remove_all(dir);
}

}  // namespace

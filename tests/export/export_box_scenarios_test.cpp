// The export box and the script's export through the real program: every height and both
// backdrop choices give pictures of the right size and type that reopen as the doll; the box
// by keys (the focus kept inside, Escape closing it, the choice kept); a held save button
// opens it while a tap saves; refusals and a missing library are told, with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "golden.h"
#include "run_app.h"

namespace fs = std::filesystem;

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";
const char* kRandomDoll =
    "random 0.42 0.13 0.88 0.27 0.64 0.05 0.71 0.36\n"
    "tap Randomitembuttonlandscape\ntap areyousureboxyes\n"
    "tap Randomcolorbuttonlandscape\ntap areyousureboxyes\n";

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> o;
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    for (const auto& e : fs::directory_iterator(folder)) o.push_back(e.path());
  std::sort(o.begin(), o.end());
  return o;
}

// The PNG colour type in the header: 2 RGB, 6 RGBA.
int colorType(const fs::path& png) {
  std::ifstream f(png, std::ios::binary);
  char head[26] = {};
  f.read(head, sizeof head);
  return f ? static_cast<unsigned char>(head[25]) : -1;
}

std::string lastCode(const AppRun& r) {
  std::string code;
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"dollcode\",\"value\":\"", 0) == 0) code = l.substr(29, l.size() - 31);
  return code;
}

// The doll codes the pictures reopen as, through `open` and `get dollcode`, in one run.
std::vector<std::string> reopenedCodes(const std::vector<fs::path>& pictures, const fs::path& dir) {
  std::string script = kToEditor;
  for (const fs::path& p : pictures) script += "open " + p.string() + "\nget dollcode\n";
  AppRun r = runApp(script, "--size 1280x800", dir / "reopen");
  fs::remove_all(dir / "reopen");
  std::vector<std::string> codes;
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"dollcode\",\"value\":\"", 0) == 0)
      codes.push_back(l.substr(29, l.size() - 31));
    else if (l.rfind("{\"open\":", 0) == 0 && l.find("\"ok\":false") != std::string::npos)
      codes.push_back("not reopened: " + l);
  return codes;
}

// The file a note names: "Saved NAME in FOLDER".
std::string notedFile(const std::string& noteLine) {
  const std::string head = "{\"field\":\"note\",\"value\":\"Saved ";
  if (noteLine.rfind(head, 0) != 0) return {};
  const std::string rest = noteLine.substr(head.size());
  return rest.substr(0, rest.find(' '));
}

class ExportBoxScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratchDir(std::string("export-box-") +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Through the box (Ctrl+E, a height, the switch, Export) and through the script's command,
// at 1280x800, where the saved picture is 384 x 640.
TEST_F(ExportBoxScenario, EachHeightAndBackdropGivesItsPictureThatReopensAsTheDoll) {
  struct Case {
    int size;  // exportSize1 to exportSize4
    bool backdrop;
    int height, width;  // width 0: the doll's own, cropped, narrower than tall
  } cases[] = {
      {1, true, 640, 384}, {2, true, 1024, 614}, {3, true, 2048, 1229}, {4, true, 4096, 2458},
      {1, false, 640, 0},  {2, false, 1024, 0},  {3, false, 2048, 0},   {4, false, 4096, 0},
  };
  std::string script = std::string(kToEditor) + kRandomDoll + "get dollcode\npermission grant\n";
  bool backdropOn = true;  // the switch as the box keeps it
  for (const Case& c : cases) {
    script += "key ctrl+e\ntap exportSize" + std::to_string(c.size) + "\n";
    if (backdropOn != c.backdrop) script += "tap exportBackdrop\n";
    backdropOn = c.backdrop;
    script += "tap exportGo\nwait 100\nget note\ndump exportBox\nwait 4000\n";
  }
  script += "export 2048 on\nexport 300 off\n";
  AppRun r = runApp(script, "--size 1280x800", dir_);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const std::string code = lastCode(r);
  ASSERT_FALSE(code.empty());

  std::vector<fs::path> made;
  std::vector<std::string> notes;
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"note\"", 0) == 0) notes.push_back(l);
  ASSERT_EQ(notes.size(), std::size(cases));
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(notes[i]);
    const fs::path file = dir_ / "pictures" / notedFile(notes[i]);
    RgbaImage img;
    ASSERT_TRUE(readPng(file, img));
    EXPECT_EQ(img.height, c.height);
    if (c.width)
      EXPECT_EQ(img.width, c.width);
    else
      EXPECT_LT(img.width, img.height);
    EXPECT_EQ(colorType(file), c.backdrop ? 2 : 6);
    made.push_back(file);
  }
  for (const auto& l : r.lines) {
    if (l.rfind("{\"node\":\"exportBox\"", 0) == 0) {
      EXPECT_NE(l.find("\"visible\":false"), std::string::npos) << "Export closes the box";
    }
  }

  // The script's command: the file, its size, and the same picture as the box would write.
  const std::string on = r.line("{\"export\":");
  ASSERT_NE(on, "");
  EXPECT_NE(on.find("\"ok\":true,\"width\":1229,\"height\":2048}"), std::string::npos) << on;
  std::string off;
  for (const auto& l : r.lines)
    if (l.rfind("{\"export\":", 0) == 0) off = l;
  EXPECT_NE(off.find("\"ok\":true,\"width\":"), std::string::npos) << off;
  EXPECT_NE(off.find("\"height\":300}"), std::string::npos) << off;
  for (const std::string& line : {on, off}) {
    const std::string file = line.substr(11, line.find("\",\"ok\"") - 11);
    ASSERT_TRUE(fs::exists(file)) << line;
    made.push_back(file);
  }
  EXPECT_EQ(colorType(made.back()), 6);
  EXPECT_EQ(filesIn(dir_ / "pictures").size(), made.size());

  const std::vector<std::string> codes = reopenedCodes(made, dir_);
  ASSERT_EQ(codes.size(), made.size());
  for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], code) << made[i];
}

// The keys: Ctrl+E opens the box with the focus on its X, Tab keeps the focus among the box's
// controls, Return taps the focused one, Escape closes the box without exporting; the choice
// is there again when it opens next. While zoomed in nothing opens and the note says why.
TEST_F(ExportBoxScenario, TheBoxByKeysKeepsTheFocusInsideAndEscapeClosesIt) {
  std::string script = std::string(kToEditor) + "permission grant\nkey ctrl+e\ndump exportBox\n";
  script += "get focus\n";
  for (int i = 0; i < 9; ++i) script += "key tab\nget focus\n";
  script +=
      "tap exportSize4\ntap exportBackdrop\nkey escape\ndump exportBox\nget focus\n"
      "key ctrl+e\ndump exportSize4On\ndump exportSize1On\ndump exportBackdropOn\n"
      "key escape\nwait 600\ntap zoombuttonlandscape\nkey ctrl+e\ndump exportBox\nget note\n";
  AppRun r = runApp(script, "--size 1280x800", dir_);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> focus, boxes;
  for (const auto& l : r.lines) {
    if (l.rfind("{\"field\":\"focus\"", 0) == 0) focus.push_back(l);
    if (l.rfind("{\"node\":\"exportBox\"", 0) == 0) boxes.push_back(l);
  }
  ASSERT_EQ(focus.size(), 11u);
  EXPECT_EQ(focus[0], field("focus", "\"exportClose\""));
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(focus[i]);
    EXPECT_NE(focus[i].find("\"value\":\"export"), std::string::npos) << "the focus left the box";
    seen.push_back(focus[i]);
  }
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen.size(), 7u) << "Tab goes round the box's seven controls";
  EXPECT_EQ(focus[10], field("focus", "null")) << "closed, the focus goes back";
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NE(boxes[0].find("\"visible\":true"), std::string::npos);
  EXPECT_NE(boxes[1].find("\"visible\":false"), std::string::npos) << "Escape closes it";
  EXPECT_NE(boxes[2].find("\"visible\":false"), std::string::npos) << "not while zoomed";
  EXPECT_NE(r.line("{\"node\":\"exportSize4On\"").find("\"visible\":true"), std::string::npos);
  EXPECT_NE(r.line("{\"node\":\"exportSize1On\"").find("\"visible\":false"), std::string::npos);
  EXPECT_NE(r.line("{\"node\":\"exportBackdropOn\"").find("\"visible\":false"), std::string::npos);
  EXPECT_NE(r.line("{\"field\":\"note\"").find("zoomed"), std::string::npos);
  EXPECT_TRUE(filesIn(dir_ / "pictures").empty()) << "nothing was exported";

  // While it shows, its veil keeps taps off the editor.
  AppRun covered = runApp(std::string(kToEditor) + "key ctrl+e\ntap Clearbuttonlandscape\n",
                          "--size 1280x800", dir_ / "covered");
  EXPECT_EQ(covered.exitCode, 2);
  EXPECT_NE(covered.errors.find("covered by 'exportBoxVeil'"), std::string::npos) << covered.errors;
}

// On either tool bar: a press held 500 ms opens the box and its release saves nothing; a tap
// saves and opens nothing; a press let go early is a tap, and its timer opens nothing later.
TEST_F(ExportBoxScenario, AHeldSaveButtonOpensTheBoxWhileATapSaves) {
  for (const auto& [size, button] :
       {std::pair{"540x960", "Savepicbutton"}, std::pair{"1280x800", "Savepicbuttonlandscape"}}) {
    SCOPED_TRACE(button);
    const fs::path dir = dir_ / size;
    const std::string b = button;
    const std::string script = std::string(kToEditor) + "permission grant\n" + "tap " + b +
                               "\nwait 600\ndump exportBox\nget note\nwait 4000\n" + "press " + b +
                               "\nwait 300\ndump exportBox\ntap " + b +
                               "\nwait 700\ndump exportBox\nwait 4000\n" + "press " + b +
                               "\nwait 550\ndump exportBox\nget note\n" +
                               "tap exportClose\nwait 600\ndump exportBox\n";
    AppRun r = runApp(script, "--size " + std::string(size), dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::vector<std::string> shown;
    for (const auto& l : r.lines)
      if (l.rfind("{\"node\":\"exportBox\"", 0) == 0)
        shown.push_back(l.find("\"visible\":true") != std::string::npos ? "open" : "closed");
    EXPECT_EQ(shown, (std::vector<std::string>{"closed", "closed", "closed", "open", "closed"}));
    EXPECT_EQ(filesIn(dir / "pictures").size(), 2u) << "the two taps saved, the hold did not";
    std::vector<std::string> notes;
    for (const auto& l : r.lines)
      if (l.rfind("{\"field\":\"note\"", 0) == 0) notes.push_back(l);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("Saved "), std::string::npos);
    EXPECT_EQ(notes[1], field("note", "null")) << "the hold wrote nothing";
  }
}

// Refused, the export is told as failed and the permission box shows; after its X a grant
// exports nothing by itself. Without a library, or at a height out of range, nothing is made.
TEST_F(ExportBoxScenario, ARefusalOrAMissingLibraryIsToldAndWritesNothing) {
  const std::string script = std::string(kToEditor) +
                             "permission deny\nexport 1024 on\ndump dialogBox\ntap dialogBoxClose\n"
                             "permission grant\nwait 600\nphotos unsupported\nexport 1024 off\n"
                             "get note\n";
  AppRun r = runApp(script, "--size 800x1000", dir_);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> exports;
  for (const auto& l : r.lines)
    if (l.rfind("{\"export\":", 0) == 0) exports.push_back(l);
  ASSERT_EQ(exports.size(), 2u);
  EXPECT_EQ(exports[0],
            "{\"export\":null,\"ok\":false,\"error\":\"the storage permission was not granted\"}");
  EXPECT_EQ(exports[1],
            "{\"export\":null,\"ok\":false,\"error\":\"there is no place for pictures\"}");
  EXPECT_NE(r.line("{\"node\":\"dialogBox\"").find("\"visible\":true"), std::string::npos);
  EXPECT_TRUE(filesIn(dir_ / "pictures").empty());

  int n = 0;
  for (const char* bad : {"export 15 on", "export 16385 off", "export 1024 maybe", "export 1024"}) {
    const fs::path dir = dir_ / ("bad" + std::to_string(++n));
    AppRun b = runApp(std::string(kToEditor) + "permission grant\n" + bad + "\n", "", dir);
    EXPECT_EQ(b.exitCode, 2) << bad;
    EXPECT_NE(b.errors.find("script:6:"), std::string::npos) << bad << ": " << b.errors;
    EXPECT_TRUE(filesIn(dir / "pictures").empty()) << bad;
  }
}

}  // namespace

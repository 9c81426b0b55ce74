// The last doll is kept: every step is on disk by the time the clock moves on, so a kill -9
// loses nothing, a run that makes no step keeps the last run's doll, and a plain start still
// shows the start doll.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "killed_app.h"
#include "platform/desktop/desktop_png_text.h"
#include "run_app.h"

namespace fs = std::filesystem;

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

std::string text(const fs::path& f) {
  std::stringstream s;
  s << std::ifstream(f, std::ios::binary).rdbuf();
  return s.str();
}

std::string codeOf(const AppRun& r) { return r.line("{\"field\":\"dollcode\""); }

TEST(LastDoll, KillNineKeepsTheLastStepAndAPlainStartShowsTheStartDoll) {
  const fs::path dir = scratchDir("last-doll-kill");
  const fs::path kept = dir / "data" / "lastdoll.json";
  // Steps, a save of the doll they made (its record is the one to keep), one more step taken
  // back, then the kill while the program waits for more.
  const std::string steps =
      std::string(kToEditor) +
      "tap Nosebutton3\nwait 20\ntap Nosebutton4\ntap Panelsbutton2\n"
      "wait 5\npermission grant\ntap Savepicbutton\nwait 100\n"
      "tap Panelsbutton1\ntap Nosebutton5\nkey ctrl+z\nwait 1\nget dollcode\n";
  ASSERT_TRUE(runAndKill(steps, "--size 1080x1920 --seed 7", dir, "\"dollcode\""));
  ASSERT_TRUE(fs::exists(kept));
  std::vector<fs::path> pictures;
  for (const auto& e : fs::directory_iterator(dir / "pictures")) pictures.push_back(e.path());
  ASSERT_EQ(pictures.size(), 1u);
  platform::DesktopPictureTextReader reader;
  const auto saved = reader.read(pictures[0].string(), "dollmaker-doll");
  ASSERT_TRUE(saved.text) << saved.error;
  EXPECT_EQ(text(kept), *saved.text) << "the kept record is not the doll of the last step";
  for (const auto& e : fs::directory_iterator(dir / "data"))
    EXPECT_EQ(e.path().filename().string().find("lastdoll.json."), std::string::npos)
        << "a half-written file was left: " << e.path();

  // The next plain start shows the start doll, and a run with no step leaves the file as it was.
  const fs::path fresh = scratchDir("last-doll-fresh");
  AppRun start = runApp(std::string(kToEditor) + "get dollcode\n", "--size 1080x1920", fresh);
  // The consent was answered in the killed run.
  AppRun again = runApp("tap Firstbutton\nwait 250\nget dollcode\nwait 500\n",
                        "--size 1080x1920 --data-dir '" + (dir / "data").string() + "'", dir);
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  EXPECT_EQ(codeOf(again), codeOf(start));
  EXPECT_EQ(text(kept), *saved.text);
}

// A kept file that is not a record, or a folder where it should be, never stops the app.
TEST(LastDoll, AnUnreadableKeptFileIsNoHarm) {
  for (const bool folder : {false, true}) {
    const fs::path dir = scratchDir(std::string("last-doll-bad-") + (folder ? "folder" : "file"));
    fs::create_directories(dir / "data");
    if (folder)
      fs::create_directories(dir / "data" / "lastdoll.json");
    else
      std::ofstream(dir / "data" / "lastdoll.json") << "{\"format\":";
    AppRun r = runApp(std::string(kToEditor) + "tap Nosebutton3\nwait 1\nget historySteps\n",
                      "--size 800x800", dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(r.has(field("historySteps", "1")));
    if (!folder) {
      EXPECT_EQ(text(dir / "data" / "lastdoll.json").rfind("{", 0), 0u);
    }
  }
}

}  // namespace

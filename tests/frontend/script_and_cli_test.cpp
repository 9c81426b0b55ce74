// The script language and the command line: what a bad line or a bad value gets.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_app.h"

namespace {

AppRun run(const std::string& name, const std::string& script, const std::string& args = "") {
  auto dir = scratchDir("script-" + name);
  auto r = runApp(script, "--size 540x960 --data-dir '" + (dir / "data").string() + "' " + args, dir);
  std::filesystem::remove_all(dir);
  return r;
}

TEST(Script, BadLinesFailWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"dump AppRoot\nfly away\n", "script:2: unknown command 'fly'"},
      {"tap NoSuchNode\n", "script:1: no node 'NoSuchNode' on the scene"},
      {"# fine\n\ntap optIn_Btn\n", "script:3: node 'optIn_Btn' is not shown"},
      {"wait soon\n", "script:1: milliseconds 'soon' is not a whole number"},
      {"random 0.5 1.0\n", "script:1: draw '1.0' is not in [0, 1)"},
      {"get nothing\n", "script:1: unknown field 'nothing'"},
      {"resize 10\n", "script:1: usage: resize W H"},
  };
  for (auto c : cases) {
    auto r = run("bad", c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
  }
  // The house interstitial covers the editor until it is closed.
  auto dir = scratchDir("covered");
  std::string data = "--size 540x960 --data-dir '" + (dir / "data").string() + "'";
  auto first = runApp("ads consent required\ntap optIn_Btn\n", data, dir / "a");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  auto covered = runApp("tap Firstbutton\nwait 300\ntap Gotocolors\n", data + " --ads house", dir / "b");
  EXPECT_EQ(covered.exitCode, 2);
  EXPECT_NE(covered.errors.find("script:3: node 'Gotocolors' is covered by 'HouseInterstitial"),
            std::string::npos)
      << covered.errors;
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, BadValuesNameTheOption) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {{"--size 12", "--size"}, {"--ads maybe", "--ads"}, {"--seed -4", "--seed"},
               {"--frobnicate", "unknown option '--frobnicate'"}};
  for (auto c : cases) {
    std::string cmd = std::string("'") + DOLLMAKER_BIN + "' " + c.args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[512] = {};
    std::string out;
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.args;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line: " << out;
  }
}

}  // namespace

// The start-screen fit and the editor's three layouts, checked against their formulas on the
// sizes the art really has.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "run_app.h"

namespace {

// Opting out from the menu enters the editor at once, with no ad in the way.
const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\n";

struct Dumped {
  bool visible = false;
  double x = 0, y = 0, sx = 0, sy = 0, w = 0, h = 0;
};

std::map<std::string, Dumped> dumps(const AppRun& r) {
  std::map<std::string, Dumped> m;
  for (const auto& l : r.lines) {
    if (l.rfind("{\"node\":\"", 0) != 0) continue;
    std::string name = l.substr(9, l.find('"', 9) - 9);
    m[name] = {l.find("\"visible\":true") != std::string::npos,
               jsonField(l, "x"),
               jsonField(l, "y"),
               jsonField(l, "scaleX"),
               jsonField(l, "scaleY"),
               jsonField(l, "width"),
               jsonField(l, "height")};
  }
  return m;
}

std::string dumpAll() {
  std::string s;
  for (auto n : {"Banneradspace", "Background", "Character", "Panels1", "Panels1landscape",
                 "Panels2", "Panels2color", "Panels3", "Panels3landscape", "Settingboxes",
                 "Gotocolors", "Gotoitems", "Savepicbutton", "Savepicbuttonfalse"})
    s += std::string("dump ") + n + "\n";
  return s;
}

AppRun editorAt(int w, int h, const std::string& name, const std::string& more = "") {
  auto dir = scratchDir("layout-" + name);
  auto r = runApp(std::string(kToEditor) + "wait 250\n" + more + dumpAll(),
                  "--size " + std::to_string(w) + "x" + std::to_string(h) + " --data-dir '" +
                      (dir / "data").string() + "'",
                  dir);
  std::filesystem::remove_all(dir);
  return r;
}

constexpr double kEps = 1e-6;

TEST(LayoutChoice, BoundariesPickTheLayout) {
  struct Case {
    int w, h;
    const char* mode;
  } cases[] = {{699, 1000, "mode1"}, {700, 1000, "mode3"}, {1441, 1000, "mode3"},
               {1442, 1000, "mode2"}, {160, 111, "mode2"}, {540, 960, "mode1"},
               {800, 1000, "mode3"},  {1280, 800, "mode2"}};
  for (auto c : cases) {
    auto r = editorAt(c.w, c.h, std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.logs(), (std::vector<std::string>{c.mode, "eventcalled"})) << c.w << "x" << c.h;
  }
}

TEST(Layout, PortraitFollowsItsFormulas) {
  const double W = 540, H = 960;
  auto r = editorAt(540, 960, "portrait");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto d = dumps(r);
  auto &banner = d["Banneradspace"], &color = d["Panels2color"], &bg = d["Background"];
  EXPECT_NEAR(banner.w, W, kEps);
  EXPECT_NEAR(banner.sx, banner.sy, kEps);
  EXPECT_NEAR(banner.y, 0, kEps);
  EXPECT_FALSE(color.visible);
  EXPECT_NEAR(color.w, W, kEps);
  EXPECT_NEAR(color.y, H - color.h, kEps);
  EXPECT_NEAR(bg.h, H - color.h - banner.h, 1e-6);
  EXPECT_NEAR(bg.sx, bg.sy, kEps);
  EXPECT_NEAR(bg.x, (W - bg.w) / 2, kEps);
  EXPECT_NEAR(bg.y, banner.h, kEps);
  EXPECT_NEAR(d["Character"].sx, bg.sy, kEps);
  EXPECT_NEAR(d["Character"].x, bg.x, kEps);
  EXPECT_NEAR(d["Panels2"].sx, color.sy, kEps);
  EXPECT_NEAR(d["Panels2"].y, color.y, kEps);
  EXPECT_NEAR(d["Panels1"].sx, d["Panels2"].sy, kEps);
  EXPECT_NEAR(d["Panels1"].x, 5, kEps);
  EXPECT_NEAR(d["Panels1"].y, banner.h + 5, kEps);
  EXPECT_NEAR(d["Panels3"].x, W - 0.46 * d["Panels3"].w - 10, kEps);
  EXPECT_NEAR(d["Settingboxes"].w, 0.7 * W, kEps);
  EXPECT_NEAR(d["Settingboxes"].y, (H - d["Settingboxes"].h) / 2, kEps);
  EXPECT_TRUE(d["Panels1"].visible && d["Panels3"].visible && d["Gotocolors"].visible);
  EXPECT_FALSE(d["Panels1landscape"].visible || d["Panels3landscape"].visible);
  EXPECT_TRUE(d["Savepicbutton"].visible);
  EXPECT_FALSE(d["Savepicbuttonfalse"].visible);
}

TEST(Layout, MiddleFollowsItsFormulas) {
  const double W = 800, H = 1000;
  auto r = editorAt(800, 1000, "middle");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto d = dumps(r);
  auto &banner = d["Banneradspace"], &color = d["Panels2color"], &bg = d["Background"];
  EXPECT_NEAR(color.h, 0.35 * H, kEps);
  EXPECT_NEAR(color.x, (W - color.w) / 2, kEps);
  EXPECT_NEAR(color.y, H - color.h, kEps);
  EXPECT_NEAR(d["Panels2"].sx, color.sx, kEps);
  EXPECT_NEAR(d["Panels2"].x, color.x, kEps);
  EXPECT_NEAR(bg.h, H - color.h - banner.h, 1e-6);
  EXPECT_NEAR(d["Panels1"].h, 0.55 * H, kEps);
  EXPECT_NEAR(d["Panels1"].x, 0.005 * W, kEps);
  EXPECT_NEAR(d["Panels3"].sx, d["Panels1"].sy, kEps);
  EXPECT_NEAR(d["Panels3"].y, 5 + banner.h, kEps);
  EXPECT_NEAR(d["Settingboxes"].w, 0.7 * W, kEps);
  EXPECT_FALSE(color.visible);
}

TEST(Layout, WideFollowsItsFormulas) {
  const double W = 1280, H = 800;
  auto r = editorAt(1280, 800, "wide");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto d = dumps(r);
  auto &banner = d["Banneradspace"], &color = d["Panels2color"], &bg = d["Background"];
  EXPECT_NEAR(banner.w, W, kEps);
  EXPECT_NEAR(banner.h, 0.2 * H, kEps);
  EXPECT_NEAR(bg.h, H - banner.h, 1e-6);
  EXPECT_NEAR(bg.x, W / 2 - bg.w, kEps);
  auto& tabs = d["Panels1landscape"];
  EXPECT_NEAR(tabs.sx, bg.sy, kEps);
  EXPECT_NEAR(tabs.x, W / 2, kEps);
  EXPECT_NEAR(tabs.y, banner.h, kEps);
  EXPECT_NEAR(d["Panels2"].sx, bg.sx, kEps);
  EXPECT_NEAR(d["Panels2"].y, tabs.h + banner.h, kEps);
  EXPECT_NEAR(color.y, d["Panels2"].y + d["Panels2"].h, kEps);
  EXPECT_NEAR(d["Panels3landscape"].y, color.y + color.h, kEps);
  EXPECT_NEAR(d["Settingboxes"].h, 0.7 * H, kEps);
  EXPECT_TRUE(color.visible && tabs.visible && d["Panels3landscape"].visible);
  EXPECT_FALSE(d["Panels1"].visible || d["Panels3"].visible || d["Gotocolors"].visible ||
               d["Gotoitems"].visible);
}

TEST(Layout, OneTimedRelayoutAndAnEarlyResizeCancelsIt) {
  auto dir = scratchDir("timed");
  auto data = [&](const char* run) { return " --data-dir '" + (dir / run / "data").string() + "'"; };
  auto timed = runApp(std::string(kToEditor) + "wait 199\nget zoomstate\nwait 1\nwait 2000\n",
                      "--size 540x960" + data("a"), dir / "a");
  ASSERT_EQ(timed.exitCode, 0) << timed.errors;
  EXPECT_EQ(timed.logs(), (std::vector<std::string>{"mode1", "eventcalled"}));

  auto early = runApp(std::string(kToEditor) + "wait 100\nresize 800 1000\nwait 2000\n",
                      "--size 540x960" + data("b"), dir / "b");
  ASSERT_EQ(early.exitCode, 0) << early.errors;
  EXPECT_EQ(early.logs(), (std::vector<std::string>{"mode3", "eventcalled"}));

  auto later = runApp(std::string(kToEditor) + "wait 300\nresize 1280 800\nresize 540 960\n",
                      "--size 800x1000" + data("c"), dir / "c");
  EXPECT_EQ(later.logs(), (std::vector<std::string>{"mode3", "eventcalled", "mode2", "eventcalled",
                                                    "mode1", "eventcalled"}));
  std::filesystem::remove_all(dir);
}

TEST(StartScreenFit, FitsUntilTheFirstPress) {
  struct Case {
    int w, h;
    bool byWidth;
  } cases[] = {{540, 960, true}, {80, 111, false}, {79, 111, true}, {1280, 800, false}};
  for (auto c : cases) {
    auto dir = scratchDir("fit");
    auto r = runApp("dump Firstassets\ndump GDPR_Menu\n",
                    "--size " + std::to_string(c.w) + "x" + std::to_string(c.h), dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    auto d = dumps(r);
    auto& first = d["Firstassets"];
    auto& menu = d["GDPR_Menu"];
    if (c.byWidth) {
      EXPECT_NEAR(first.w, c.w, kEps) << c.w << "x" << c.h;
      EXPECT_NEAR(menu.w, c.w, kEps);
    } else {
      EXPECT_NEAR(first.h, c.h, kEps) << c.w << "x" << c.h;
      EXPECT_NEAR(menu.w, c.h, kEps) << "the menu takes the screen's height as its width";
    }
    EXPECT_NEAR(first.sx, first.sy, kEps);
    EXPECT_NEAR(first.x, (c.w - first.w) / 2, kEps);
    EXPECT_NEAR(first.y, (c.h - first.h) / 2, kEps);
    EXPECT_NEAR(menu.x, (c.w - menu.w) / 2, kEps);
    std::filesystem::remove_all(dir);
  }
  // After the first press the start screen keeps its fit.
  auto dir = scratchDir("fit-press");
  // Its own data folder: a consent record left in the user's one would skip the interstitial.
  auto r = runApp("resize 800 600\ndump Firstassets\ntap Firstbutton\nresize 540 960\ndump Firstassets\n",
                  "--size 540x960 --data-dir '" + (dir / "data").string() + "'", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto outs = r.outputs();
  ASSERT_EQ(outs.size(), 2u);
  EXPECT_EQ(outs[0], outs[1]);
  EXPECT_NEAR(jsonField(outs[0], "height"), 600, kEps);
  std::filesystem::remove_all(dir);
}

}  // namespace

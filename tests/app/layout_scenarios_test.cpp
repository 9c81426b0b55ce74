// The start-screen fit and the editor's three layouts, checked against their formulas on the
// sizes the art really has.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "run_app.h"

namespace {

// Opting out from the menu enters the editor at once, with no ad in the way.
const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\n";

// One parsed dump line. The defaults matter: looking up a name with d["..."] that was never dumped
// yields a hidden node of zero size, so a node that a test reads must also stand in dumpAll().
struct Dumped {
  bool visible = false;
  double x = 0, y = 0, sx = 0, sy = 0, w = 0, h = 0;
};

// Keyed by node name, so when a script dumps a node twice the later line replaces the earlier one.
std::map<std::string, Dumped> dumps(const AppRun& r) {
  std::map<std::string, Dumped> m;
  for (const auto& l : r.lines) {
    if (l.rfind("{\"node\":\"", 0) != 0) continue;
    // The prefix {"node":" is 9 characters long, so the name starts at index 9 and ends before the
    // next quote. For "Panels1" that quote is at 16, giving a length of 7.
    std::string name = l.substr(9, l.find('"', 9) - 9);
    // The values fill Dumped by position, so their order has to match its fields: visible, x, y,
    // sx, sy, w, h.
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

// Lists the upright and the landscape panels together, because the tests also check that the set
// belonging to the other layout is hidden.
std::string dumpAll() {
  std::string s;
  for (auto n : {"Banneradspace", "Background", "Character", "Panels1", "Panels1landscape",
                 "Panels2", "Panels2color", "Panels3", "Panels3landscape", "Settingboxes",
                 "Gotocolors", "Gotoitems", "Savepicbutton", "Savepicbuttonfalse"})
    s += std::string("dump ") + n + "\n";
  return s;
}

// Each run has its own data folder inside a scratch directory, because the script expects the
// consent question and a stored answer would change the way in. The 250 ms wait lets the timed
// relayout happen before anything is dumped; `more` runs after it and before the dumps.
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

// The layout follows width / height. 0.699 is still mode1 and 0.700 is mode3; 1.441 is still
// mode3, while 160x111, about 1.44144, is already mode2. That pins the upper boundary to a narrow
// gap that 1441 and 1442 alone would leave wider.
TEST(LayoutChoice, BoundariesPickTheLayout) {
  struct Case {
    int w, h;
    const char* mode;
  } cases[] = {{699, 1000, "mode1"},  {700, 1000, "mode3"}, {1441, 1000, "mode3"},
               {1442, 1000, "mode2"}, {160, 111, "mode2"},  {540, 960, "mode1"},
               {800, 1000, "mode3"},  {1280, 800, "mode2"}};
  for (auto c : cases) {
    auto r = editorAt(c.w, c.h, std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // Comparing the whole log also proves that just one relayout ran: a second one would add
    // another pair of lines.
    EXPECT_EQ(r.logs(), (std::vector<std::string>{c.mode, "eventcalled"})) << c.w << "x" << c.h;
  }
}

// What must hold in every layout, over screens of many shapes.
TEST(Layout, PanelsStayOnScreenAndApartFromTheDoll) {
  struct Case {
    int w, h;
    char layout;  // p portrait, m middle, w wide
  } cases[] = {{540, 960, 'p'},  {360, 640, 'p'},   {699, 1000, 'p'},  {1080, 1920, 'p'},
               {700, 1000, 'm'}, {800, 1000, 'm'},  {1024, 1024, 'm'}, {1400, 1000, 'm'},
               {1280, 800, 'w'}, {1920, 1080, 'w'}, {2560, 1080, 'w'}, {160, 111, 'w'}};
  for (auto c : cases) {
    // Doubles, so that W / 2 below is not cut to a whole number: for a width of 699 it has to be
    // 349.5.
    const double W = c.w, H = c.h;
    const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    auto r = editorAt(c.w, c.h, "props-" + at);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    auto d = dumps(r);
    const bool wide = c.layout == 'w';
    // These references stay valid although later d["..."] lookups may insert entries, since a
    // std::map does not move its elements.
    auto &banner = d["Banneradspace"], &bg = d["Background"], &doll = d["Character"];
    auto &items = d["Panels2"], &color = d["Panels2color"];
    auto& tabs = wide ? d["Panels1landscape"] : d["Panels1"];
    // Looks at geometry alone, so it also holds for the colour panel while that is hidden in the
    // portrait and middle layouts.
    auto inside = [&](const Dumped& n, const char* what) {
      EXPECT_GE(n.x, -kEps) << what << " at " << at;
      EXPECT_GE(n.y, -kEps) << what << " at " << at;
      EXPECT_LE(n.x + n.w, W + 1e-6) << what << " at " << at;
      EXPECT_LE(n.y + n.h, H + 1e-6) << what << " at " << at;
    };

    // The banner strip runs along the top, the whole width.
    EXPECT_NEAR(banner.x, 0, kEps) << at;
    EXPECT_NEAR(banner.y, 0, kEps) << at;
    EXPECT_NEAR(banner.w, W, kEps) << at;
    // Doll and backdrop share one frame, start right below the strip, keep their shape.
    EXPECT_NEAR(bg.y, banner.h, kEps) << at;
    EXPECT_NEAR(bg.sx, bg.sy, kEps) << at;
    EXPECT_NEAR(doll.x, bg.x, kEps) << at;
    EXPECT_NEAR(doll.y, bg.y, kEps) << at;
    EXPECT_NEAR(doll.sx, bg.sx, kEps) << at;
    EXPECT_NEAR(doll.sy, bg.sy, kEps) << at;
    inside(tabs, "tab bar");
    inside(items, "item host");
    inside(color, "colour panel");
    EXPECT_TRUE(tabs.visible) << at;
    EXPECT_GE(items.y, banner.h - kEps) << at;

    if (wide) {
      // Doll on the left half, every panel on the right half, stacked in order.
      EXPECT_NEAR(bg.x + bg.w, W / 2, 1e-6) << at;
      for (const char* p : {"Panels1landscape", "Panels2", "Panels2color", "Panels3landscape"})
        EXPECT_GE(d[p].x, W / 2 - kEps) << p << " at " << at;
      // Each panel must begin exactly where the one above it ends, which rules out both gaps and
      // overlaps.
      EXPECT_NEAR(items.y, tabs.y + tabs.h, 1e-6) << at;
      EXPECT_NEAR(color.y, items.y + items.h, 1e-6) << at;
      EXPECT_NEAR(d["Panels3landscape"].y, color.y + color.h, 1e-6) << at;
      EXPECT_TRUE(color.visible && d["Panels3landscape"].visible) << at;
      // Item pages and colour panel show side by side in the stack here, so the two buttons that
      // switch between them are hidden with the upright bars.
      EXPECT_FALSE(d["Panels1"].visible || d["Panels3"].visible || d["Gotocolors"].visible ||
                   d["Gotoitems"].visible)
          << at;
    } else {
      // Doll centred between the strip and the colour panel, which shares its place with the
      // item pages at the bottom.
      EXPECT_NEAR(bg.x, (W - bg.w) / 2, 1e-6) << at;
      // Together with the check that the doll starts at the strip's lower edge, this fixes its
      // height to whatever strip and panel leave. At 800x1000 the panel is 350 high, so the doll
      // ends at 650.
      EXPECT_NEAR(bg.y + bg.h, color.y, 1e-6) << at;
      EXPECT_NEAR(color.y + color.h, H, 1e-6) << at;
      EXPECT_NEAR(items.x, color.x, kEps) << at;
      EXPECT_NEAR(items.y, color.y, kEps) << at;
      EXPECT_NEAR(items.sx, color.sx, kEps) << at;
      EXPECT_FALSE(color.visible) << at;
      EXPECT_TRUE(d["Panels3"].visible && d["Gotocolors"].visible) << at;
      EXPECT_FALSE(d["Panels1landscape"].visible || d["Panels3landscape"].visible) << at;
      // The tool bar hangs from the right edge, level with the tab bar.
      EXPECT_NEAR(d["Panels3"].y, tabs.y, kEps) << at;
      // Just the left edge is held to the screen here; inside() is not applied to this bar.
      EXPECT_LT(d["Panels3"].x, W) << at;
    }
    EXPECT_TRUE(d["Savepicbutton"].visible && !d["Savepicbuttonfalse"].visible) << at;
  }
}

// A few figures straight from the layouts, and sizes that follow the screen.
TEST(Layout, ExactFiguresAndProportionalSizes) {
  // The exit code is not checked in this test. A run that dumped nothing would leave zeros in the
  // map, and those miss the figures below.
  auto d = dumps(editorAt(800, 1000, "fig-middle"));
  EXPECT_NEAR(d["Panels2color"].h, 350, kEps);
  EXPECT_NEAR(d["Panels1"].h, 550, kEps);
  EXPECT_NEAR(d["Panels1"].x, 4, kEps);
  // 560 is 0.7 of the 800 width. In the wide layout below the same share is taken of the height,
  // again 800, and in portrait 0.7 of 540 gives 378.
  EXPECT_NEAR(d["Settingboxes"].w, 560, kEps);

  d = dumps(editorAt(1280, 800, "fig-wide"));
  EXPECT_NEAR(d["Banneradspace"].h, 160, kEps);
  // What is left of the 800 height under the 160 strip.
  EXPECT_NEAR(d["Background"].h, 640, 1e-6);
  EXPECT_NEAR(d["Settingboxes"].h, 560, kEps);

  auto small = dumps(editorAt(540, 960, "fig-portrait"));
  EXPECT_NEAR(small["Panels1"].x, 5, kEps);
  EXPECT_NEAR(small["Panels2color"].w, 540, kEps);
  EXPECT_NEAR(small["Settingboxes"].w, 378, kEps);
  // Exactly twice 540x960, so the shape and the layout are the same. A fixed pixel amount in one
  // of the listed sizes or places would break the factor 2.
  auto big = dumps(editorAt(1080, 1920, "fig-portrait2"));
  for (const char* n : {"Banneradspace", "Background", "Panels2", "Panels2color", "Settingboxes"}) {
    EXPECT_NEAR(big[n].w, 2 * small[n].w, 1e-6) << n;
    EXPECT_NEAR(big[n].h, 2 * small[n].h, 1e-6) << n;
    EXPECT_NEAR(big[n].x, 2 * small[n].x, 1e-6) << n;
    EXPECT_NEAR(big[n].y, 2 * small[n].y, 1e-6) << n;
  }
}

// Three runs, each judged by its full log. The first waits far beyond the timed relayout and must
// see it once. The second resizes after 100 ms and must log mode3 alone, with no mode1 before or
// after. The third shows that later resizes relayout each time, without any wait.
TEST(Layout, OneTimedRelayoutAndAnEarlyResizeCancelsIt) {
  auto dir = scratchDir("timed");
  // Separate data folders, so that the opt-out given in one run does not skip the consent menu in
  // the next.
  auto data = [&](const char* run) {
    return " --data-dir '" + (dir / run / "data").string() + "'";
  };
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

// Narrow screens fit by width, wider ones by height. The switch lies between 79/111, about 0.712,
// and 80/111, about 0.721.
TEST(StartScreenFit, FitsUntilTheFirstPress) {
  struct Case {
    int w, h;
    bool byWidth;
  } cases[] = {{540, 960, true}, {80, 111, false}, {79, 111, true}, {1280, 800, false}};
  for (auto c : cases) {
    // The same name serves every case because the folder is removed at the end of each pass.
    auto dir = scratchDir("fit");
    auto r = runApp("dump Firstassets\ndump GDPR_Menu\n",
                    "--size " + std::to_string(c.w) + "x" + std::to_string(c.h) + " --data-dir '" +
                        (dir / "data").string() + "'",
                    dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    auto d = dumps(r);
    auto& first = d["Firstassets"];
    auto& menu = d["GDPR_Menu"];
    if (c.byWidth) {
      EXPECT_NEAR(first.w, c.w, kEps) << c.w << "x" << c.h;
      EXPECT_NEAR(menu.w, c.w, kEps);
    } else {
      EXPECT_NEAR(first.h, c.h, kEps) << c.w << "x" << c.h;
      // At 1280x800 the menu is 800 wide and starts at x = 240. At 80x111 it is 111 wide, broader
      // than the screen, so the centring below gives x = -15.5.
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
  auto r = runApp(
      "resize 800 600\ndump Firstassets\ntap Firstbutton\nresize 540 960\ndump Firstassets\n",
      "--size 540x960 --data-dir '" + (dir / "data").string() + "'", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto outs = r.outputs();
  ASSERT_EQ(outs.size(), 2u);
  // The dumps are compared as text, one from before the press at 800x600 and one from after it at
  // 540x960. A new fit would have switched to the width; the height of 600 shows that the first
  // resize did refit.
  EXPECT_EQ(outs[0], outs[1]);
  EXPECT_NEAR(jsonField(outs[0], "height"), 600, kEps);
  std::filesystem::remove_all(dir);
}

}  // namespace

// Undo and redo through the real program: each kind of step taken back and given again, with
// the frame compared pixel by pixel; what is no step; the bound; the buttons' looks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "golden.h"
#include "run_app.h"

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

struct Rect {
  int x, y, w, h;
};

std::string dumpOf(const AppRun& r, const std::string& node) {
  for (const auto& l : r.lines)
    if (l.rfind("{\"node\":\"" + node + "\"", 0) == 0) return l;
  return {};
}

// Where a button of a tool bar is on the screen, from the dumps of both.
Rect onScreen(const AppRun& r, const std::string& bar, const std::string& button) {
  const std::string b = dumpOf(r, bar), n = dumpOf(r, button);
  const double s = jsonField(b, "scaleX");
  return {static_cast<int>(std::floor(jsonField(b, "x") + jsonField(n, "x") * s)) - 2,
          static_cast<int>(std::floor(jsonField(b, "y") + jsonField(n, "y") * s)) - 2,
          static_cast<int>(std::ceil(jsonField(n, "width") * s)) + 4,
          static_cast<int>(std::ceil(jsonField(n, "height") * s)) + 4};
}

// Pixels that differ, outside the rectangles given.
long differingPixels(const std::filesystem::path& a, const std::filesystem::path& b,
                     const std::vector<Rect>& masks) {
  RgbaImage x, y;
  if (!readPng(a, x) || !readPng(b, y) || x.width != y.width || x.height != y.height) return -1;
  long n = 0;
  for (int j = 0; j < x.height; ++j)
    for (int i = 0; i < x.width; ++i) {
      bool masked = false;
      for (const Rect& m : masks) masked |= i >= m.x && i < m.x + m.w && j >= m.y && j < m.y + m.h;
      const std::size_t k = (static_cast<std::size_t>(j) * x.width + i) * 4;
      if (!masked && std::memcmp(&x.pixels[k], &y.pixels[k], 4) != 0) ++n;
    }
  return n;
}

struct StepCase {
  const char* name;
  const char* before;  // gets to the page the step is taken on
  const char* step;    // the step itself
  bool shows = true;   // whether the step changes the frame (a tail swap behind nothing may not)
};

class EachKindOfStep : public ::testing::TestWithParam<StepCase> {};

// The frame after an undo is the frame before the step, after a redo the frame after it; only
// the history buttons' own looks may differ. One step each, however it was confirmed.
TEST_P(EachKindOfStep, UndoAndRedoGiveBackTheFrames) {
  const StepCase& c = GetParam();
  for (const char* size : {"540x960", "1280x800"}) {
    const bool wide = std::string(size) == "1280x800";
    const std::string bar = wide ? "Panels3landscape" : "Panels3";
    const std::string sfx = wide ? "landscape" : "";
    // "@" stands for the wide tool bar's and tab bar's suffix; lines starting "narrow " are
    // for the narrow layouts only (the wide one shows the colour panel all the time).
    auto forLayout = [&](std::string text) {
      std::string out;
      std::istringstream in(text);
      for (std::string l; std::getline(in, l);) {
        if (l.rfind("narrow ", 0) == 0) {
          if (wide) continue;
          l = l.substr(7);
        }
        for (auto at = l.find('@'); at != std::string::npos; at = l.find('@')) l.replace(at, 1, sfx);
        out += l + "\n";
      }
      return out;
    };
    auto dir = scratchDir(std::string("history-") + c.name + "-" + size);
    auto png = [&](const char* n) { return (dir / (std::string(n) + ".png")).string(); };
    const std::string script = std::string(kToEditor) + forLayout(c.before) + "get historySteps\ncapture " +
                               png("before") + "\n" + forLayout(c.step) + "get historySteps\ncapture " +
                               png("after") + "\ntap Undobutton" + sfx + "\nget historySteps\ncapture " +
                               png("undone") + "\ntap Redobutton" + sfx + "\nget historySteps\ncapture " +
                               png("redone") + "\ndump " + bar + "\ndump Undobutton" + sfx +
                               "\ndump Redobutton" + sfx + "\n";
    auto r = runApp(script, std::string("--size ") + size, dir);
    ASSERT_EQ(r.exitCode, 0) << size << ": " << r.errors;
    std::vector<std::string> steps;
    for (const auto& l : r.lines)
      if (l.rfind("{\"field\":\"historySteps\"", 0) == 0) steps.push_back(l);
    ASSERT_EQ(steps.size(), 4u);
    const int n0 = static_cast<int>(jsonField(steps[0], "value"));
    EXPECT_EQ(jsonField(steps[1], "value"), n0 + 1) << size << ": the step is one step";
    EXPECT_EQ(jsonField(steps[2], "value"), n0) << size;
    EXPECT_EQ(jsonField(steps[3], "value"), n0 + 1) << size;
    const std::vector<Rect> masks = {onScreen(r, bar, "Undobutton" + sfx),
                                     onScreen(r, bar, "Redobutton" + sfx)};
    if (c.shows) {
      EXPECT_GT(differingPixels(png("before"), png("after"), masks), 0) << size << ": the step shows";
    }
    EXPECT_EQ(differingPixels(png("before"), png("undone"), masks), 0) << size;
    EXPECT_EQ(differingPixels(png("after"), png("redone"), masks), 0) << size;
    std::filesystem::remove_all(dir);
  }
}

#define TO_HAIR_TAILS "tap Panelsbutton@2\ntap Category2button1\ntap Category2button3\n"
INSTANTIATE_TEST_SUITE_P(
    Kinds, EachKindOfStep,
    ::testing::Values(
        StepCase{"tile", "", "tap Nosebutton3\n"},
        StepCase{"toggle_tile", "tap Category1button1\ntap Category1button3\n", "tap Bodyextrabutton1\n"},
        StepCase{"mouth_layer", "", "tap Mouthbutton11\n"},
        StepCase{"eyes_hide_the_eyebrow", "tap Category1button1\n", "tap Eyebutton10\n"},
        StepCase{"hair_visibility", "tap Panelsbutton@2\n", "tap Hairvisibilitybutton1\n"},
        StepCase{"tail_swap", TO_HAIR_TAILS "tap Hairtailbutton3\n", "tap Swaptailbutton\n", false},
        StepCase{"bottomwear_swap", "tap Panelsbutton@3\n", "tap Bottomwearswapbutton1\n"},
        StepCase{"page_random", "random 0.7\n", "tap Cat1random2\n"},
        StepCase{"blank_backdrop", "tap Panelsbutton@5\n", "tap Blankbackgroundbutton\n"},
        StepCase{"swatch", "tap Panelsbutton@2\nnarrow tap Gotocolors\ntap Colorbutton4\n",
                 "tap Color4colors[3]\n"},
        StepCase{"colour_random", "tap Panelsbutton@2\nnarrow tap Gotocolors\nrandom 0.35\n",
                 "tap Randomcolor1\n"},
        StepCase{"clear_confirmed", "tap Nosebutton4\ntap Mouthbutton6\n",
                 "tap Clearbutton@\ntap areyousureboxyes\n"},
        StepCase{"random_items_at_once", "tap Randomitembutton@\ntap areyousureboxno\n",
                 "tap Randomitembutton@\ntap dontshowagain\n"},
        StepCase{"random_colours", "random 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 0.15 0.25 0.35\n",
                 "tap Randomcolorbutton@\ntap areyousureboxyes\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// Taps that change nothing of the doll leave the history as it was.
TEST(HistoryScenarios, WhatIsNoStep) {
  auto dir = scratchDir("history-nostep");
  auto r = runApp(std::string(kToEditor) +
                      "tap Nosebutton1\n"                    // the variant already worn
                      "tap Panelsbutton2\ntap Category2button1\ntap Panelsbutton1\n"  // pages
                      "tap Gotocolors\ntap Colorbutton5\ntap Gotoitems\n"  // colour panel, family
                      "tap zoombutton\ntap zoombutton\n"                   // zoom
                      "tap Clearbutton\ntap areyousureboxno\n"             // asked, not done
                      "tap Undobuttonfalse\ntap Redobuttonfalse\n"         // the disabled looks
                      "get historySteps\nget canUndo\nget canRedo\n",
                  "--size 540x960", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("historySteps", "0")));
  EXPECT_TRUE(r.has(field("canUndo", "false")));
  EXPECT_TRUE(r.has(field("canRedo", "false")));
  std::filesystem::remove_all(dir);
}

// At either end a button shows its disabled look, in both tool bars; a tap on the look does
// nothing; a new step after an undo drops the redo; the buttons work while zoomed.
TEST(HistoryScenarios, ButtonsAtBothEnds) {
  for (const char* size : {"540x960", "800x1000", "1280x800"}) {
    const std::string sfx = std::string(size) == "1280x800" ? "landscape" : "";
    const std::string u = "Undobutton" + sfx, rd = "Redobutton" + sfx;
    const std::string looks = "dump " + u + "\ndump " + u + "false\ndump " + rd + "\ndump " + rd +
                              "false\nget canUndo\nget canRedo\nget historySteps\n";
    auto dir = scratchDir(std::string("history-ends-") + size);
    auto r = runApp(std::string(kToEditor) + looks +                         // 0: nothing yet
                        "tap Nosebutton3\ntap Nosebutton4\n" + looks +        // 1: two steps
                        "tap " + u + "\ntap " + u + "\n" + looks +            // 2: at the start
                        "tap " + u + "false\ntap " + rd + "\n" + looks +      // 3: one redone
                        "tap zoombutton" + sfx + "\ntap Mouthbutton5\n" + looks +  // 4: new step, zoomed
                        "tap " + u + "\ntap " + u + "\n" + looks,             // 5: undone while zoomed
                    std::string("--size ") + size, dir);
    ASSERT_EQ(r.exitCode, 0) << size << ": " << r.errors;
    struct Expect {
      bool undo, redo;
      int steps;
    } expect[] = {{false, false, 0}, {true, false, 2}, {false, true, 0},
                  {true, true, 1},   {true, false, 2}, {false, true, 0}};
    std::vector<std::vector<std::string>> blocks(1);
    for (const auto& l : r.outputs()) {
      blocks.back().push_back(l);
      if (l.rfind("{\"field\":\"historySteps\"", 0) == 0) blocks.emplace_back();
    }
    ASSERT_GE(blocks.size(), 6u) << size;
    for (int i = 0; i < 6; ++i) {
      const auto& b = blocks[i];
      ASSERT_EQ(b.size(), 7u) << size << " block " << i;
      auto visible = [](const std::string& l) { return l.find("\"visible\":true") != std::string::npos; };
      EXPECT_EQ(visible(b[0]), expect[i].undo) << size << " block " << i;
      EXPECT_EQ(visible(b[1]), !expect[i].undo) << size << " block " << i;
      EXPECT_EQ(visible(b[2]), expect[i].redo) << size << " block " << i;
      EXPECT_EQ(visible(b[3]), !expect[i].redo) << size << " block " << i;
      EXPECT_EQ(b[4], field("canUndo", expect[i].undo ? "true" : "false")) << size << " block " << i;
      EXPECT_EQ(b[5], field("canRedo", expect[i].redo ? "true" : "false")) << size << " block " << i;
      EXPECT_EQ(b[6], field("historySteps", std::to_string(expect[i].steps))) << size << " block " << i;
    }
    std::filesystem::remove_all(dir);
  }
}

// A thousand steps are kept; older ones fall off, and undoing all of them ends at the state
// after the first steps that fell off.
TEST(HistoryScenarios, KeepsAThousandSteps) {
  std::string taps;
  for (int i = 0; i < 1010; ++i) taps += i % 2 ? "tap Nosebutton2\n" : "tap Nosebutton3\n";
  std::string undos;
  for (int i = 0; i < 1000; ++i) undos += "tap Undobutton\n";
  auto dir = scratchDir("history-bound");
  auto r = runApp(std::string(kToEditor) + taps + "get historySteps\n" + undos +
                      "get historySteps\nget canUndo\ndump Nose\n",
                  "--size 540x960", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("historySteps", "1000")));
  EXPECT_TRUE(r.has(field("historySteps", "0")));
  EXPECT_TRUE(r.has(field("canUndo", "false")));
  // Steps 1 to 10 fell off: the oldest state kept is after step 10 (Nose 2), not the start.
  EXPECT_EQ(jsonField(dumpOf(r, "Nose"), "page"), 2);
  std::filesystem::remove_all(dir);
}

// The buttons fit both tool bars at every size the layouts are tested at, whole on the screen
// and reachable by a tap, and the bars keep the size they had without them (so nothing the
// layout places moves).
TEST(HistoryScenarios, ButtonsFitEveryToolBar) {
  struct Case {
    int w, h;
  } cases[] = {{540, 960},  {360, 640},  {699, 1000},  {1080, 1920}, {700, 1000},  {800, 1000},
               {1024, 1024}, {1400, 1000}, {1280, 800}, {1920, 1080}, {2560, 1080}, {160, 111}};
  for (auto c : cases) {
    const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    const bool wide = c.w > 1.441441441441441 * c.h;
    const std::string bar = wide ? "Panels3landscape" : "Panels3", sfx = wide ? "landscape" : "";
    const std::string names[] = {"Undobutton" + sfx + "false", "Redobutton" + sfx + "false",
                                 "Undobutton" + sfx, "Redobutton" + sfx};
    std::string script = std::string(kToEditor) + "dump " + bar + "\n";
    for (const auto& n : names) script += "dump " + n + "\n";
    // The disabled looks at the start, the buttons after a step and an undo.
    script += "locate " + names[0] + "\nlocate " + names[1] + "\ntap Nosebutton3\ntap Nosebutton4\ntap " + names[2] +
              "\nlocate " + names[2] + "\nlocate " + names[3] + "\n";
    auto dir = scratchDir("history-fit-" + at);
    auto r = runApp(script, "--size " + at, dir);
    ASSERT_EQ(r.exitCode, 0) << at << ": " << r.errors;
    const std::string b = dumpOf(r, bar);
    const double sx = jsonField(b, "scaleX"), sy = jsonField(b, "scaleY");
    EXPECT_NEAR(jsonField(b, "width") / sx, wide ? 600 : 200, 1e-6) << at;
    EXPECT_NEAR(jsonField(b, "height") / sy, wide ? 80 : 540, 1e-6) << at;
    // Of the drawer of the narrow layouts only the part left of the screen edge counts.
    const double right = wide ? jsonField(b, "x") + jsonField(b, "width") : c.w;
    for (const auto& n : names) {
      const Rect s = onScreen(r, bar, n);  // two pixels of margin round it
      EXPECT_GE(s.x + 2, jsonField(b, "x") - 1e-6) << n << " at " << at;
      EXPECT_GE(s.y + 2, jsonField(b, "y") - 1e-6) << n << " at " << at;
      EXPECT_LE(s.x + s.w - 2, right + 1) << n << " at " << at;
      EXPECT_LE(s.y + s.h - 2, std::min<double>(c.h, jsonField(b, "y") + jsonField(b, "height")) + 1)
          << n << " at " << at;
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace

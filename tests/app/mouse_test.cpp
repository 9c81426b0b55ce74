// The mouse beyond taps: the wheel flips the item page or the colour families under it, a
// right-click takes a worn item off, and the tool buttons name themselves in a tip.
#include <gtest/gtest.h>

#include <string>

#include "app/keys/tap_targets.h"
#include "live_app.h"

namespace {

// Runs the app inside the test process, so a test can call the mouse directly at screen points and
// read the live nodes and the doll. Taps, keys and waits still go through run() as script lines.
struct MouseApp : livetest::LiveApp {
  using LiveApp::LiveApp;
  app::Mouse& mouse() { return host.app().mouse(); }
  // The centre of a node on the screen.
  std::pair<double, double> centre(const std::string& name) {
    // The bounds are in the node's own coordinates; the global placement turns them into the
    // screen coordinates that the mouse calls take.
    const engine::Node& n = node(name);
    const engine::Rect r = n.globalPlacement().apply(n.contentBounds());
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  int page(const std::string& name) { return node(name).page(); }
  // Uses find rather than node(), so a node that is not in the tree, as a tip may not be, counts
  // as not shown.
  bool shown(const std::string& name) {
    engine::Node* n = host.stage().root().find(name);
    return n && n->visible();
  }
  void settle() { run("wait 1"); }
};

// The sign gives the direction: -1 goes a page on and 1 goes a page back. The flips stop at the
// first page instead of going round.
TEST(MouseWheel, FlipsTheItemPageOrTheColourFamiliesUnderIt) {
  MouseApp app(540, 960);
  auto [px, py] = app.centre("Panels2");
  app.mouse().wheel(px, py, -1);
  app.settle();
  EXPECT_EQ(app.page("Category1Flipper"), 2) << "towards the user: the page after";
  app.mouse().wheel(px, py, 1);
  app.settle();
  EXPECT_EQ(app.page("Category1Flipper"), 1) << "away: the page before";
  app.mouse().wheel(px, py, 1);
  app.settle();
  EXPECT_EQ(app.page("Category1Flipper"), 1) << "no page before the first";
  // Over the doll the wheel does nothing.
  auto [dx, dy] = app.centre("Background");
  app.mouse().wheel(dx, dy, -1);
  app.settle();
  EXPECT_EQ(app.page("Category1Flipper"), 1);
  // Turning pages changes nothing on the doll, so it must not leave a step to undo.
  EXPECT_EQ(app.host.app().undoRedo().history().canUndo(), false);

  app.run("tap Gotocolors");
  auto [cx, cy] = app.centre("Panels2color");
  app.mouse().wheel(cx, cy, -1);
  app.settle();
  EXPECT_TRUE(app.shown("Color2container")) << "the family after";
  EXPECT_FALSE(app.shown("Color1container"));
  // Two notches without a settle between them: the first goes from family 2 to 1, the second finds
  // no family before it.
  app.mouse().wheel(cx, cy, 1);
  app.mouse().wheel(cx, cy, 1);
  app.settle();
  EXPECT_TRUE(app.shown("Color1container")) << "back, and no further than the first";
  EXPECT_EQ(app.page("Category1Flipper"), 1) << "the page under the colour panel stays";
}

// For the coat, variant 1 is the empty one and Coatbutton3 puts on variant 4. A right-click on the
// worn tile must therefore lead from 4 to 1.
TEST(MouseRightClick, TakesAWornItemOffWhereThePageHasAnEmptyVariant) {
  MouseApp app(540, 960);
  app.run("tap Panelsbutton3\ntap Category3button1\ntap Category3button3\ntap Coatbutton3");
  // A reference to the live model, so the later checks see each change without fetching it again.
  const doll::DollModel& d = app.host.app().context().doll();
  ASSERT_EQ(d.currentVariant("Coat1"), 4);
  // Reaching the coat has already made steps, so the right-click is measured against this count.
  const std::size_t steps = app.host.app().undoRedo().history().undoSteps();
  // An unworn tile: nothing.
  auto [ux, uy] = app.centre("Coatbutton2");
  app.mouse().secondaryClick(ux, uy);
  app.settle();
  EXPECT_EQ(d.currentVariant("Coat1"), 4);
  // The worn one: off, as one step.
  auto [wx, wy] = app.centre("Coatbutton3");
  app.mouse().secondaryClick(wx, wy);
  app.settle();
  EXPECT_EQ(d.currentVariant("Coat1"), 1);
  EXPECT_EQ(app.host.app().undoRedo().history().undoSteps(), steps + 1);
  // A page without an empty variant (the nose): the worn tile stays worn.
  app.run("tap Panelsbutton1\ntap Nosebutton3");
  auto [nx, ny] = app.centre("Nosebutton3");
  app.mouse().secondaryClick(nx, ny);
  app.settle();
  // Nose button 3 stands for variant 3 and the nose has no empty variant to fall back to, so the
  // value stays 3.
  EXPECT_EQ(d.currentVariant("Nose"), 3);
}

TEST(ToolTips, NameTheToolAndItsKeyAfterAMomentAndTakeNoTaps) {
  for (auto [w, h] : {std::pair{540, 960}, {1280, 800}}) {
    MouseApp app(w, h);
    const std::string sfx = w == 1280 ? "landscape" : "";
    // One step makes undo possible; without it the disabled look would stand in the button's
    // place.
    app.run("tap Nosebutton3");
    auto [x, y] = app.centre("Undobutton" + sfx);
    app.mouse().moved(x, y);
    app.run("wait 100");
    // The two waits bracket the delay: no tip after 100 ms, but one by 600 ms in total.
    EXPECT_EQ(app.mouse().tip(), "") << "not at once";
    app.run("wait 500");
    EXPECT_EQ(app.mouse().tip(), "Undo (Ctrl+Z)") << w;
    ASSERT_TRUE(app.shown("toolTip"));
    const engine::Node& tip = app.node("toolTip");
    EXPECT_TRUE(tip.ignoresTouches());
    const engine::Rect r = tip.globalPlacement().apply(tip.contentBounds());
    // The tip has to stay within the left, right and top edges of the screen, also for a button
    // close to one of them.
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.right(), w);
    EXPECT_GE(r.y, 0);
    auto [sx, sy] = app.centre("Savepicbutton" + sfx);
    app.mouse().moved(sx, sy);
    // There is no wait before this check, so the move itself has to hide the tip and not a later
    // tick.
    EXPECT_FALSE(app.shown("toolTip")) << "another button: the tip goes at once";
    app.run("wait 600");
    EXPECT_EQ(app.mouse().tip(), "Save the picture (Ctrl+S)");
    app.run("key ctrl+s");
    EXPECT_FALSE(app.shown("toolTip")) << "a save keeps it out of the picture";
    EXPECT_EQ(app.mouse().tip(), "") << "and the mouse no longer says it shows";
    // Moves back to the undo button to show that hiding the tip for a save does not switch tips
    // off for good.
    app.mouse().moved(x, y);
    app.run("wait 600");
    EXPECT_EQ(app.mouse().tip(), "Undo (Ctrl+Z)") << "the next hover shows one again";
    app.mouse().pressed();
    EXPECT_FALSE(app.shown("toolTip")) << "a press takes it away";
    auto [dx, dy] = app.centre("Background");
    app.mouse().moved(dx, dy);
    app.run("wait 600");
    EXPECT_EQ(app.mouse().tip(), "") << "the doll has no tip";
  }
}

}  // namespace

// Every control the editor shows can be tapped, at every window size: none lies under
// another panel or off the screen. One app is resized through the sizes; at each, every
// category's first page is opened and each shown button must be reached by the hit test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys/tap_targets.h"
#include "live_app.h"
#include "window_sizes.h"

namespace {

bool shownOnScreen(const engine::Node& n) {
  for (const engine::Node* p = &n; p; p = p->parent())
    if (!p->visible() || p->ignoresTouches()) return false;
  return true;
}

// The panel of the editor screen (a child of the root) that holds the node.
const engine::Node* panelOf(const engine::Node* n) {
  while (n && n->parent() && n->parent()->name() != "AppRoot") n = n->parent();
  return n;
}

// Some part of the button lies under another panel: a grid of points over it, each picked.
bool partlyCovered(engine::Stage& stage, const engine::Node& button, const engine::Rect& r) {
  const engine::Node* own = panelOf(&button);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const engine::Node* hit = stage.pick(r.x + r.w * (i + 0.5) / 3, r.y + r.h * (j + 0.5) / 3);
      if (hit && panelOf(hit) != own) return true;
    }
  return false;
}

bool disabledLook(const engine::Node& n) {
  return n.name().ends_with("false") && n.clickHandlerCount() == 0;
}

// The buttons drawn now that a tap does not reach, with why.
void unreachable(engine::Stage& stage, engine::Node& n, std::vector<std::string>& out) {
  if (!n.visible() || n.ignoresTouches()) return;
  if (n.isButton() && !disabledLook(n) && !n.name().empty()) {
    const engine::Rect all = n.globalPlacement().apply(n.contentBounds());
    const engine::Rect on = app::screenRect(stage, n);
    if (all.empty()) return;
    if (on.w < all.w - 0.5 || on.h < all.h - 0.5)
      out.push_back(n.name() + " (off the screen)");
    else if (!app::tapPoint(stage, n))
      out.push_back(n.name() + " (covered)");
    else if (partlyCovered(stage, n, on))
      out.push_back(n.name() + " (partly covered)");
    return;
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) unreachable(stage, *n.childAt(i), out);
}

TEST(ReachableControls, EveryShownControlOfEveryCategoryAtEverySize) {
  livetest::LiveApp app;
  engine::Stage& stage = app.host.stage();
  std::vector<std::string> faults;
  for (WindowSize s : sweepSizes()) {
    app.run("resize " + std::to_string(s.w) + " " + std::to_string(s.h));
    const bool wide = app.node("Panels1landscape").visible();
    for (int k = 1; k <= 6; ++k) {
      const std::string tab = (wide ? "Panelsbuttonlandscape" : "Panelsbutton") + std::to_string(k);
      // The tab itself is checked with the rest; a covered one still opens its page here.
      app.node(tab).click();
      stage.flushRetired();
      std::vector<std::string> bad;
      for (const char* panel : {"Panels1", "Panels1landscape", "Panels2", "Panels2color", "Panels3",
                                "Panels3landscape"})
        if (shownOnScreen(app.node(panel))) unreachable(stage, app.node(panel), bad);
      for (const std::string& b : bad)
        faults.push_back(std::to_string(s.w) + "x" + std::to_string(s.h) + " tab " +
                         std::to_string(k) + ": " + b);
    }
    // Where the colour panel shares the item pages' place, its controls too, once opened.
    if (!wide) {
      app.node("Gotocolors").click();
      stage.flushRetired();
      std::vector<std::string> bad;
      for (const char* panel : {"Panels1", "Panels2color", "Panels3"})
        unreachable(stage, app.node(panel), bad);
      for (const std::string& b : bad)
        faults.push_back(std::to_string(s.w) + "x" + std::to_string(s.h) + " colours: " + b);
      app.node("Gotoitems").click();
      stage.flushRetired();
    }
  }
  std::string all;
  for (std::size_t i = 0; i < faults.size() && i < 60; ++i) all += faults[i] + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " unreachable controls, first ones:\n" << all;
}

engine::Rect onScreen(livetest::LiveApp& app, const std::string& name) {
  const engine::Node& n = app.node(name);
  return n.globalPlacement().apply(n.contentBounds());
}

// Undo and redo are as easy to hit as the other tools: at least 44 x 44 pixels wherever the
// other tools are, and the save's check mark plays over none of them.
TEST(ReachableControls, UndoAndRedoAreAsLargeAsTheToolsAndFreeOfTheCheckMark) {
  livetest::LiveApp app;
  int roomy = 0;
  for (WindowSize s : sweepSizes()) {
    app.run("resize " + std::to_string(s.w) + " " + std::to_string(s.h));
    const std::string sfx = app.node("Panels3landscape").visible() ? "landscape" : "";
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    bool toolsRoomy = true;
    for (const char* tool : {"Clearbutton", "Randomitembutton", "Randomcolorbutton"}) {
      const engine::Rect r = onScreen(app, tool + sfx);
      toolsRoomy = toolsRoomy && r.w >= 44 && r.h >= 44;
    }
    const engine::Rect mark = onScreen(app, "checkMark" + sfx);
    for (const char* undoOrRedo : {"Undobutton", "Redobutton"})
      for (const std::string& name : {undoOrRedo + sfx, undoOrRedo + sfx + "false"}) {
        const engine::Rect r = onScreen(app, name);
        if (toolsRoomy) {
          EXPECT_GE(r.w, 44) << name << " at " << at;
          EXPECT_GE(r.h, 44) << name << " at " << at;
        }
        const bool apart = r.right() <= mark.x + 0.5 || mark.right() <= r.x + 0.5 ||
                           r.bottom() <= mark.y + 0.5 || mark.bottom() <= r.y + 0.5;
        EXPECT_TRUE(apart) << "the check mark covers " << name << " at " << at;
      }
    roomy += toolsRoomy ? 1 : 0;
  }
  EXPECT_GT(roomy, 50) << "few sizes with room: the check says little";
}

// The palettes' "Any colour" buttons are as easy to hit as the panel's random buttons wherever
// those have 44 x 44 pixels; the box they open shows every control of its own where a tap
// reaches it, at every size, and Escape closes it.
TEST(ReachableControls, AnyColourButtonsAndTheirBox) {
  livetest::LiveApp app;
  engine::Stage& stage = app.host.stage();
  int roomy = 0;
  std::vector<std::string> faults;
  for (WindowSize s : sweepSizes()) {
    app.run("resize " + std::to_string(s.w) + " " + std::to_string(s.h));
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    const bool wide = app.node("Panels1landscape").visible();
    app.run(std::string(wide ? "tap Panelsbuttonlandscape2" : "tap Panelsbutton2\ntap Gotocolors"));
    const engine::Rect dice = onScreen(app, "Randomcolor1");
    if (dice.w >= 44 && dice.h >= 44) {
      ++roomy;
      for (const char* any : {"Customcolorbutton1", "Customcolorbutton2"}) {
        const engine::Rect r = onScreen(app, any);
        EXPECT_GE(r.w, 44) << any << " at " << at;
        EXPECT_GE(r.h, 44) << any << " at " << at;
      }
    }
    app.run("tap Customcolorbutton2\ntype #3a7bd5\ntap customColorOk");
    app.run("tap Customcolorbutton1");
    std::vector<std::string> bad;
    unreachable(stage, app.node("customColorBox"), bad);
    for (const std::string& b : bad) faults.push_back(at + ": " + b);
    app.run("key escape");
    EXPECT_FALSE(app.node("customColorBox").visible()) << at;
    if (!wide) app.run("tap Gotoitems");
  }
  EXPECT_GT(roomy, 20) << "few sizes with room: the check says little";
  std::string all;
  for (std::size_t i = 0; i < faults.size() && i < 60; ++i) all += faults[i] + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " unreachable controls in the box:\n" << all;
}

}  // namespace

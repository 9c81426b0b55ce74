// The monkey's rule for a tool's tip: it shows exactly while the mouse says so, takes no taps
// and stays on the screen where it fits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/picture.h"
#include "frontend/monkey_invariants.h"

namespace {

struct TipCase {
  const char* what;
  bool visible, takesTaps;
  double x, width;  // the tip's left edge and width on a 400 x 300 screen
  const char* mouseSays;
  const char* broken;  // the rule's name, empty when none is broken
};

TEST(MonkeyInvariants, TheToolTipRule) {
  const TipCase cases[] = {
      {"no tip", false, false, 10, 80, "", ""},
      {"a tip shown", true, false, 10, 80, "Undo (Ctrl+Z)", ""},
      {"at the right edge", true, false, 320, 80, "Undo (Ctrl+Z)", ""},
      {"wider than the screen", true, false, -20, 440, "Undo (Ctrl+Z)", ""},
      {"shown, the mouse says none", true, false, 10, 80, "", "tip-shown"},
      {"hidden, the mouse says one", false, false, 10, 80, "Undo (Ctrl+Z)", "tip-shown"},
      {"taking taps", true, true, 10, 80, "Undo (Ctrl+Z)", "tip-takes-no-taps"},
      {"off the right edge", true, false, 330, 80, "Undo (Ctrl+Z)", "tip-on-screen"},
      {"off the left edge", true, false, -5, 80, "Undo (Ctrl+Z)", "tip-on-screen"},
  };
  for (const TipCase& c : cases) {
    engine::Node root("root");
    auto tip = std::make_unique<engine::Node>("toolTip");
    tip->setPicture(std::make_shared<engine::RectPicture>(engine::Rect{0, 0, c.width, 30}, 0));
    tip->setPosition(c.x, 100);
    tip->setVisible(c.visible);
    tip->setIgnoresTouches(!c.takesTaps);
    root.addChild(std::move(tip));
    frontend::InvariantContext ctx;
    ctx.root = &root;
    ctx.tip = c.mouseSays;
    ctx.width = 400;
    ctx.height = 300;
    const std::string broken = frontend::brokenInvariant(ctx);
    EXPECT_EQ(broken.substr(0, broken.find(':')), c.broken) << c.what << ": " << broken;
  }
}

}  // namespace

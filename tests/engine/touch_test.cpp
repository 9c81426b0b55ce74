#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hit_tester.h"
#include "engine/stage.h"
#include "scene_helpers.h"

using engine::Node;
using enginetest::addRect;

namespace {

// Stage pixels:
//   "under"  button  (0,0)-(100,100)
//   "cover"  picture (50,50)-(150,150), over "under", belongs to no button
//   "group"  button at (200,0) scale 2; inside it "plain" (no button) holding "leaf" (5,5) 10x10
//            -> leaf covers (210,10)-(230,30); "group" has its own picture (0,0) 40x40 ->
//            (200..280)
//   "inner"  button inside "group" at (30,0) 5x5 -> (260,0)-(270,10), over the group's picture
class Touch : public ::testing::Test {
 protected:
  Touch() {
    Node& root = stage.root();
    addRect(root, "under", 0, 0, 100, 100, true);
    addRect(root, "cover", 50, 50, 100, 100);
    Node& group = addRect(root, "group", 200, 0, 40, 40, true);
    group.setScale(2);
    Node& plain = group.addChild(std::make_unique<Node>("plain"));
    addRect(plain, "leaf", 5, 5, 10, 10);
    addRect(group, "inner", 30, 0, 5, 5, true);
  }

  std::string picked(double x, double y) {
    Node* n = stage.pick(x, y);
    return n ? n->name() : "";
  }
  std::string button(double x, double y) {
    Node* n = stage.buttonAt(x, y);
    return n ? n->name() : "";
  }
  Node& node(const char* name) { return *stage.root().find(name); }

  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
};

}  // namespace

TEST_F(Touch, TopmostPictureWinsAndItsNearestButtonGetsTheTouch) {
  struct Case {
    double x, y;
    const char* picked;
    const char* button;
  };
  const Case cases[] = {
      {10, 10, "under", "under"},
      {60, 60, "cover", ""},  // a drawn picture blocks the button beneath it
      {120, 120, "cover", ""},
      {99.5, 10, "under", "under"},
      {100, 10, "", ""},  // right edge is outside
      {160, 160, "", ""},
      {215, 15, "leaf", "group"},  // through a non-button parent, scale applied
      {229, 29, "leaf", "group"},
      {231, 15, "group", "group"},  // the group's own picture, under its children
      {265, 5, "inner", "inner"},   // nearest button ancestor, not the outer one
      {279, 79, "group", "group"},
      {281, 10, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(picked(c.x, c.y), c.picked) << c.x << "," << c.y;
    EXPECT_EQ(button(c.x, c.y), c.button) << c.x << "," << c.y;
  }
}

TEST_F(Touch, HiddenAndTouchIgnoringNodesNeitherTakeNorBlock) {
  node("cover").setIgnoresTouches(true);
  EXPECT_EQ(button(60, 60), "under");
  node("cover").setIgnoresTouches(false);
  node("cover").setVisible(false);
  EXPECT_EQ(button(60, 60), "under");

  // Ignoring touches on a parent covers everything under it.
  node("plain").setIgnoresTouches(true);
  EXPECT_EQ(picked(215, 15), "group");
  node("group").setIgnoresTouches(true);
  EXPECT_EQ(picked(265, 5), "");
  node("group").setIgnoresTouches(false);
  node("group").setVisible(false);
  EXPECT_EQ(picked(265, 5), "");
}

TEST_F(Touch, AClickIsAReleaseOverTheButtonThatTookThePress) {
  struct Case {
    double downX, downY, upX, upY;
    const char* clicked;  // "" for none
  };
  const Case cases[] = {
      {10, 10, 20, 20, "under"},    // moved but still over it
      {10, 10, 160, 160, ""},       // released over nothing
      {10, 10, 60, 60, ""},         // released over the blocking picture
      {10, 10, 265, 5, ""},         // released over another button: neither clicks
      {160, 160, 10, 10, ""},       // pressed on nothing
      {215, 15, 279, 79, "group"},  // leaf and the group's picture lead to the same button
  };
  std::string clicks, presses;
  for (const char* name : {"under", "group", "inner"}) {
    node(name).addClickHandler("log", [&clicks, name] { clicks += name; });
    node(name).addPressHandler("log", [&presses, name] { presses += name; });
  }
  for (const Case& c : cases) {
    clicks.clear();
    presses.clear();
    stage.pointerDown(c.downX, c.downY);
    EXPECT_EQ(presses, button(c.downX, c.downY));
    stage.pointerUp(c.upX, c.upY);
    EXPECT_EQ(clicks, c.clicked) << c.downX << "," << c.downY << " -> " << c.upX << "," << c.upY;
  }
}

TEST_F(Touch, AButtonGoneOrHiddenBeforeTheReleaseDoesNotClick) {
  int clicks = 0;
  node("under").addClickHandler("n", [&] { ++clicks; });
  stage.pointerDown(10, 10);
  node("under").setVisible(false);
  stage.pointerUp(10, 10);
  EXPECT_EQ(clicks, 0);
  node("under").setVisible(true);

  stage.pointerDown(10, 10);
  stage.loop().dispatch([&] { stage.root().removeChild(&node("under")); });
  // A new button in the same place did not take the press.
  Node& again = addRect(stage.root(), "again", 0, 0, 100, 100, true);
  again.addClickHandler("n", [&] { ++clicks; });
  stage.pointerUp(10, 10);
  EXPECT_EQ(clicks, 0);

  stage.pointerDown(10, 10);
  stage.pointerCancel();
  stage.pointerUp(10, 10);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Touch, ASyntheticClickRunsWhetherShownOrNot) {
  int clicks = 0;
  node("inner").addClickHandler("n", [&] { ++clicks; });
  node("group").setVisible(false);
  node("inner").click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Touch, TheTesterFollowsTheRootsOwnPlacement) {
  stage.root().setPosition(1000, 0);
  EXPECT_EQ(picked(10, 10), "");
  EXPECT_EQ(picked(1010, 10), "under");
  engine::BoundsHitTester tester;
  // Asked about a subtree, the tester still places it in stage pixels.
  EXPECT_EQ(tester.pick(node("group"), 1215, 15), &node("leaf"));
}

// The pressed and hovered looks: drawing only, following the pointer.
TEST_F(Touch, PointerLooksFollowThePointer) {
  using Look = Node::PointerLook;
  Node& under = node("under");
  const engine::Rect sizeBefore = under.bounds();
  stage.pointerDown(10, 10);
  EXPECT_EQ(under.pointerLook(), Look::Pressed);
  EXPECT_LT(under.drawnTint().redMultiplier, 1);
  EXPECT_TRUE(under.tint().isIdentity());  // the tint the app set is untouched
  EXPECT_EQ(under.bounds().w, sizeBefore.w);
  stage.pointerMove(300, 300);  // dragged off: normal until it comes back
  EXPECT_EQ(under.pointerLook(), Look::Normal);
  stage.pointerMove(20, 20);
  EXPECT_EQ(under.pointerLook(), Look::Pressed);
  stage.pointerUp(20, 20);
  // With a mouse the released button is still under the pointer.
  EXPECT_EQ(under.pointerLook(), Look::Hover);
  stage.pointerMove(205, 5);
  EXPECT_EQ(under.pointerLook(), Look::Normal);
  EXPECT_EQ(node("group").pointerLook(), Look::Hover);
  EXPECT_TRUE(node("group").drawnTint() != node("group").tint());
  stage.pointerMove(-1, -1);
  EXPECT_EQ(node("group").pointerLook(), Look::Normal);
  EXPECT_EQ(node("group").drawnTint(), node("group").tint());
}

TEST_F(Touch, ATouchWithoutHoverEndsNormalAndADroppedButtonIsForgotten) {
  using Look = Node::PointerLook;
  stage.pointerDown(10, 10);
  stage.pointerUp(10, 10);
  EXPECT_EQ(node("under").pointerLook(), Look::Normal);
  // Released elsewhere: no click, normal look.
  stage.pointerDown(10, 10);
  stage.pointerUp(400, 400);
  EXPECT_EQ(node("under").pointerLook(), Look::Normal);
  // A hovered and a pressed button dropped by a click: the stage forgets both.
  Node& inner = node("inner");
  inner.addClickHandler("drop", [&] { node("group").removeChild(&inner); });
  stage.pointerMove(262, 2);
  stage.pointerDown(262, 2);
  stage.pointerUp(262, 2);
  loop.runDue();
  EXPECT_EQ(stage.root().find("inner"), nullptr);
  stage.pointerMove(10, 10);
  stage.pointerDown(10, 10);
  EXPECT_EQ(node("under").pointerLook(), Look::Pressed);
  stage.pointerCancel();
  EXPECT_EQ(node("under").pointerLook(), Look::Normal);
}

// "inner" closes like a box's No button: it hides itself and asks that the second tap of a
// double tap be absorbed. What it uncovered ("group") gets that second tap only when it comes
// later or farther than a double tap.
TEST_F(Touch, TheSecondTapOfADoubleTapDoesNotReachWhatAClosingBoxUncovered) {
  struct Case {
    const char* name;
    std::int64_t laterMs;
    double dx;  // the second tap's offset from the first, in stage pixels
    bool reachesGroup;
  };
  const Case cases[] = {
      {"at_once_same_place", 0, 0, false},
      {"within_interval_and_distance", 500, 30, false},
      {"after_the_interval", 501, 0, true},
      {"farther_than_the_distance", 0, 33, true},
  };
  for (const Case& c : cases) {
    Node& inner = node("inner");
    inner.setVisible(true);
    int groupPresses = 0, groupClicks = 0;
    node("group").addPressHandler("count", [&] { ++groupPresses; });
    node("group").addClickHandler("count", [&] { ++groupClicks; });
    inner.addClickHandler("close", [this, &inner] {
      inner.setVisible(false);
      stage.absorbDoubleTap();
    });
    stage.pointerDown(265, 5);
    stage.pointerUp(265, 5);
    ASSERT_FALSE(inner.visible()) << c.name;
    loop.advanceBy(c.laterMs);
    // "group" spans (200,0)-(280,80): both points lie on it.
    const double x = c.dx > 0 ? 265 - c.dx : 265;
    stage.pointerDown(x, 5);
    stage.pointerUp(x, 5);
    EXPECT_EQ(groupPresses, c.reachesGroup ? 1 : 0) << c.name;
    EXPECT_EQ(groupClicks, c.reachesGroup ? 1 : 0) << c.name;
    // Only the one tap is absorbed: the next one works.
    stage.pointerDown(x, 5);
    stage.pointerUp(x, 5);
    EXPECT_EQ(groupClicks, c.reachesGroup ? 2 : 1) << c.name;
    node("group").removeClickHandler("count");
    node("group").removePressHandler("count");
    inner.removeClickHandler("close");
    loop.advanceBy(1000);
  }
}

TEST_F(Touch, OnlyATapArmsTheDoubleTapGuard) {
  int clicks = 0;
  node("under").addClickHandler("n", [&] { ++clicks; });
  node("inner").addClickHandler("close", [this] { stage.absorbDoubleTap(); });
  node("inner").click();  // synthetic: no tap to follow
  stage.pointerDown(10, 10);
  stage.pointerUp(10, 10);
  EXPECT_EQ(clicks, 1);
}

// A button that shows its looks another way (a swatch) is drawn with its own tint in every
// look; each change of look goes to what shows it, the darkening stays for the others.
TEST_F(Touch, ASwatchKeepsItsColourInEveryLook) {
  Node& swatch = node("under");
  engine::ColorTransform red{1, 0.2, 0.2, 1, 0, 0, 0, 0};
  swatch.setTint(red);
  std::vector<Node::PointerLook> told;
  swatch.showLookWith(std::make_shared<const Node::LookShown>(
      [&told](Node&, Node::PointerLook look) { told.push_back(look); }));
  stage.pointerMove(10, 10);
  EXPECT_EQ(swatch.drawnTint().toArray(), red.toArray());
  stage.pointerDown(10, 10);
  EXPECT_EQ(swatch.drawnTint().toArray(), red.toArray());
  stage.pointerUp(10, 10);
  stage.pointerMove(-1, -1);
  EXPECT_EQ(told,
            (std::vector<Node::PointerLook>{Node::PointerLook::Hover, Node::PointerLook::Pressed,
                                            Node::PointerLook::Hover, Node::PointerLook::Normal}));
  // Any other button still darkens.
  stage.pointerDown(265, 5);
  EXPECT_LT(node("inner").drawnTint().redMultiplier, 1);
  stage.pointerUp(265, 5);
}

// The guard is for what the closing uncovered: a quick tap on another button close by works.
TEST_F(Touch, ADoubleTapGuardSparesOtherButtons) {
  Node& near = addRect(stage.root(), "near", 105, 0, 20, 20, true);
  int nearClicks = 0;
  near.addClickHandler("n", [&] { ++nearClicks; });
  node("under").addClickHandler("close", [this] { stage.absorbDoubleTap(); });
  stage.pointerDown(95, 10);
  stage.pointerUp(95, 10);
  stage.pointerDown(110, 10);  // 15 px away, at once, but not what lies where the tap was
  stage.pointerUp(110, 10);
  EXPECT_EQ(nearClicks, 1);
}

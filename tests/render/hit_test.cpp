#include <gtest/gtest.h>

#include "render/pixel_hit_tester.h"
#include "render/renderer.h"
#include "render_test_util.h"

namespace {

using engine::Node;
using rendertest::rectNode;

struct HitFixture : rendertest::SceneFixture {
  render::Renderer renderer;
  render::PixelHitTester tester{renderer};
  std::string at(double x, double y) {
    Node* n = tester.pick(stage.root(), x, y);
    if (!n) return "(none)";
    if (!n->name().empty()) return n->name();
    return n->parent() ? n->parent()->name() + "/picture" : "(unnamed)";
  }
};

TEST(PixelHitTester, PicturesAlphaDecides) {
  HitFixture f;
  struct Case {
    double x, y;
    const char* want;
  };
  // Ring: a 60 x 60 square at (10, 10) with a hole from (30, 30) to (50, 50).
  const Case cases[] = {
      {15, 15, "RingPicture"},
      {49.9, 29.5, "RingPicture"},
      {40, 40, "Back"},  // the hole lets the touch through to what lies below
      {30, 30, "Back"},
      {125, 30, "Page1"},  // the page's picture lies over the cover
      {170, 50, "Cover"},
      {30, 90, "Blob/picture"},  // the button's own picture, found at its scale of 2
      {199, 119, "Back"},
      {250, 50, "(none)"},
      {-1, 5, "(none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(f.at(c.x, c.y), c.want) << c.x << ", " << c.y;
  EXPECT_EQ(f.tester.pick(f.stage.root(), 30, 90)->buttonAncestor(), &f.node("Blob"));
}

TEST(PixelHitTester, MirroredArtIsHitWhereItIsDrawn) {
  HitFixture f;
  // Book at x = 100 flipped: Page1's square (10..40 across) lands on 60..90.
  f.node("Book").setScaleX(-1);
  const engine::Bitmap shot = f.renderer.capture(*f.scene, 200, 120);
  EXPECT_EQ(shot.at(75, 30), 0xFFFF0000u);
  EXPECT_EQ(f.at(75, 30), "Page1");
  EXPECT_EQ(shot.at(60, 30), 0xFFFF0000u);
  EXPECT_EQ(shot.at(59, 30), 0xFFD0D0D0u);  // the cover, flipped to 20..100
  EXPECT_EQ(shot.at(90, 30), 0xFFD0D0D0u);
  EXPECT_EQ(f.at(90, 30), "Cover");
}

TEST(PixelHitTester, HiddenAndTouchIgnoringNodesLetTouchesThrough) {
  HitFixture f;
  f.node("Ring").setVisible(false);
  EXPECT_EQ(f.at(15, 15), "Back");
  f.node("Ring").setVisible(true);
  f.node("Ring").setIgnoresTouches(true);
  EXPECT_EQ(f.at(15, 15), "Back");
  f.scene->setIgnoresTouches(true);  // the whole subtree
  EXPECT_EQ(f.at(15, 15), "(none)");
}

TEST(PixelHitTester, TopmostFirstAndPicturesBlockButtons) {
  render::Renderer renderer;
  render::PixelHitTester tester(renderer);
  Node root;
  Node& button = root.addChild(rectNode("Button", {0, 0, 10, 10}));
  button.setButton(true);
  Node& parent = root.addChild(rectNode("Parent", {0, 0, 10, 10}));
  parent.setPosition(20, 0);
  Node& child = parent.addChild(rectNode("Child", {0, 0, 5, 5}));
  Node& cover = root.addChild(rectNode("Cover", {0, 0, 5, 10}));  // a plain picture over the button
  cover.setPosition(5, 0);

  EXPECT_EQ(tester.pick(root, 2, 2), &button);
  Node* blocked = tester.pick(root, 7, 2);
  EXPECT_EQ(blocked, &cover);
  EXPECT_EQ(blocked->buttonAncestor(), nullptr);
  EXPECT_EQ(tester.pick(root, 22, 2), &child);  // children over their parent's own picture
  EXPECT_EQ(tester.pick(root, 27, 7), &parent);
  // Placement scales apply: the parent doubled covers up to 40.
  parent.setScale(2);
  EXPECT_EQ(tester.pick(root, 39, 19), &parent);
  EXPECT_EQ(tester.pick(root, 29, 9), &child);
  EXPECT_EQ(tester.pick(root, 40, 5), nullptr);
}

}  // namespace

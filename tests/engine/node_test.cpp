/*
 * Checks the geometry and the tree operations of engine::Node: bounds, sizes and scales, global
 * placement, stacking order, lookup, removal, and the mark that tells a stage to draw again. The
 * geometry tests build small trees of rectangles whose numbers can be worked out by hand. Nodes
 * live on their own except in the last test, which hangs them under a stage because the mark
 * belongs to it.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/stage.h"
#include "scene_helpers.h"

using engine::Node;
using engine::Placement;
using engine::Rect;
using enginetest::addRect;
using enginetest::childNames;

TEST(NodeGeometry, ContentBoundsUniteOwnPictureAndChildrenHiddenOnesIncluded) {
  Node n("n");
  n.setPicture(enginetest::rect(10, 10));
  Node& kid = addRect(n, "kid", 20, 5, 10, 10);
  kid.setVisible(false);  // hiding changes drawing and touch, not size
  Node& scaled = addRect(n, "scaled", -10, 0, 5, 5);
  scaled.setScale(2);
  // In x the parts span 0 to 10, 20 to 30 and, doubled by the scale, -10 to 0. In y the lowest
  // edge is the hidden child's 15. Together that is 40 by 15 from (-10, 0).
  EXPECT_EQ(n.contentBounds(), (Rect{-10, 0, 40, 15}));

  n.setPosition(100, 50);
  n.setScaleX(0.5);
  // The content's left edge is scaled before the node's position is added: 100 + 0.5 * -10 = 95.
  // The width halves from 40 to 20, while y is not scaled.
  EXPECT_EQ(n.bounds(), (Rect{95, 50, 20, 15}));
  EXPECT_DOUBLE_EQ(n.width(), 20);
  EXPECT_DOUBLE_EQ(n.height(), 15);
}

TEST(NodeGeometry, EmptyPicturesDoNotStretchTheBounds) {
  Node n("n");
  n.setPicture(enginetest::rect(0, 0, 500, 500));  // zero-sized, far away
  addRect(n, "kid", 10, 10, 4, 4);
  EXPECT_EQ(n.contentBounds(), (Rect{10, 10, 4, 4}));
}

TEST(NodeGeometry, SettingTheSizeSetsThatAxisScale) {
  Node n("n");
  addRect(n, "kid", 0, 0, 50, 20);
  // The scale is the wanted size divided by the content's size, 100 / 50 = 2, and the other axis
  // is left as it was.
  n.setWidth(100);
  EXPECT_DOUBLE_EQ(n.scaleX(), 2);
  EXPECT_DOUBLE_EQ(n.scaleY(), 1);
  EXPECT_DOUBLE_EQ(n.width(), 100);
  n.setHeight(5);
  EXPECT_DOUBLE_EQ(n.scaleY(), 0.25);
  EXPECT_DOUBLE_EQ(n.height(), 5);
  // A later size is set from the content again, not from the current scale.
  n.setWidth(25);
  EXPECT_DOUBLE_EQ(n.scaleX(), 0.5);
  // A mirrored axis stays mirrored.
  n.setScaleX(-1);
  n.setWidth(150);
  // The size gives 150 / 50 = 3 and the current scale gives the sign. The width read back is
  // positive again.
  EXPECT_DOUBLE_EQ(n.scaleX(), -3);
  EXPECT_DOUBLE_EQ(n.width(), 150);
}

TEST(NodeGeometry, ContentWithoutSizeKeepsItsScale) {
  Node empty("empty");
  empty.setScaleX(3);
  // With nothing inside there is no size to divide by, so the call leaves the scale alone.
  empty.setWidth(100);
  empty.setHeight(100);
  EXPECT_DOUBLE_EQ(empty.scaleX(), 3);
  EXPECT_DOUBLE_EQ(empty.scaleY(), 1);

  Node flat("flat");
  addRect(flat, "line", 0, 0, 40, 0);  // no area: no size
  flat.setWidth(80);
  EXPECT_DOUBLE_EQ(flat.scaleX(), 1);
}

TEST(NodeGeometry, GlobalPlacementAppliesEveryAncestor) {
  Node top("top");
  top.setPosition(10, 20);
  top.setScale(2);
  Node& mid = addRect(top, "mid", 5, 5, 1, 1);
  mid.setScaleX(3);
  Node& leaf = addRect(mid, "leaf", 1, 2, 1, 1);
  // x: 10 + 2 * (5 + 3 * 1), y: 20 + 2 * (5 + 1 * 2)
  EXPECT_EQ(leaf.globalPlacement(), (Placement{26, 34, 6, 2}));
  EXPECT_EQ(top.globalPlacement(), top.placement());
}

TEST(NodeTree, SwappingTwiceRestoresTheStacking) {
  Node n("n");
  Node& a = addRect(n, "a", 0, 0, 1, 1);
  addRect(n, "b", 0, 0, 1, 1);
  Node& c = addRect(n, "c", 0, 0, 1, 1);
  n.swapChildren(&a, &c);
  EXPECT_EQ(childNames(n), "c,b,a");
  EXPECT_EQ(a.index(), 2);
  n.swapChildren(&a, &c);
  EXPECT_EQ(childNames(n), "a,b,c");

  Node stranger("stranger");
  // A node that isn't a child and an index past the end are both ignored, so a failed swap leaves
  // the order as it was.
  n.swapChildren(&a, &stranger);
  n.swapChildrenAt(0, 7);
  EXPECT_EQ(childNames(n), "a,b,c");
}

TEST(NodeTree, FindSearchesDepthFirstAndChildOnlyDirectChildren) {
  Node n("n");
  Node& a = addRect(n, "a", 0, 0, 1, 1);
  Node& deep = addRect(a, "x", 0, 0, 1, 1);
  addRect(n, "x", 0, 0, 1, 1);
  // The search goes all the way down into the first child before it looks at the second, so the
  // deeper x wins over the direct child of the same name. It starts with the node itself, which is
  // why n finds n.
  EXPECT_EQ(n.find("x"), &deep);
  EXPECT_EQ(n.find("n"), &n);
  EXPECT_EQ(n.find("none"), nullptr);
  EXPECT_NE(n.child("x"), &deep);
  EXPECT_EQ(n.child("x")->parent(), &n);
  EXPECT_EQ(a.child("a"), nullptr);
}

TEST(NodeTree, RemovingOutsideAStageDestroysAtOnceAndIgnoresStrangers) {
  Node n("n");
  Node& a = addRect(n, "a", 0, 0, 1, 1);
  Node other("other");
  n.removeChild(&other);
  n.removeChild(nullptr);
  EXPECT_EQ(n.childCount(), 1u);
  // The node is destroyed here, so the reference to it must not be used after this line.
  n.removeChild(&a);
  EXPECT_EQ(n.childCount(), 0u);
}

TEST(NodeTree, EveryDrawnChangeSetsTheStagesChangedMark) {
  struct Case {
    const char* what;
    std::function<void(Node&)> change;
  };
  const Case cases[] = {
      {"setX", [](Node& n) { n.setX(1); }},
      {"setY", [](Node& n) { n.setY(1); }},
      {"setPosition", [](Node& n) { n.setPosition(2, 3); }},
      {"setScaleX", [](Node& n) { n.setScaleX(2); }},
      {"setScaleY", [](Node& n) { n.setScaleY(2); }},
      {"setWidth", [](Node& n) { n.setWidth(7); }},
      {"setHeight", [](Node& n) { n.setHeight(7); }},
      {"setVisible", [](Node& n) { n.setVisible(false); }},
      {"setTint", [](Node& n) { n.setTint(engine::ColorTransform{0.5}); }},
      {"setPicture", [](Node& n) { n.setPicture(enginetest::rect(3, 3)); }},
      {"addChild", [](Node& n) { n.addChild(std::make_unique<Node>("k")); }},
      {"removeChild", [](Node& n) { n.removeChild(n.childAt(0)); }},
      {"swapChildrenAt", [](Node& n) { n.swapChildrenAt(0, 1); }},
  };
  engine::VirtualClock clock;
  engine::EventLoop loop(clock);
  engine::Stage stage(loop);
  for (const Case& c : cases) {
    Node& n = stage.root().addChild(std::make_unique<Node>("n"));
    // Two children are needed by the swap of indexes 0 and 1, and their 5 by 5 size gives setWidth
    // and setHeight something to scale to 7.
    addRect(n, "a", 0, 0, 5, 5);
    addRect(n, "b", 0, 0, 5, 5);
    // Building the tree sets the mark as well, so it is cleared right before the change under
    // test.
    stage.clearChanged();
    c.change(n);
    EXPECT_TRUE(stage.hasChanges()) << c.what;
    // Each case gets a new node, so an earlier change can't make a later one a change to the same
    // value.
    stage.root().removeChild(&n);
  }
}

// The draw list: the tree flattened once per change, kept between frames, and read by the
// frame, the cache's marks, the hit test and drawing ahead.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "render/draw_list.h"
#include "render/pixel_hit_tester.h"
#include "render/renderer.h"
#include "render_test_util.h"

namespace {

using engine::Bitmap;
using engine::Node;
using rendertest::firstDifference;
using rendertest::rectNode;
using rendertest::tintTo;

// What a walk of the whole tree gives, worked out here from the nodes alone.
void fullWalk(const Node& n, const engine::Placement& parentG,
              const engine::ColorTransform& parentT, bool parentShows, bool parentTouchable,
              std::vector<render::DrawItem>& out) {
  render::DrawItem item;
  item.node = &n;
  item.picture = n.picture().get();
  item.placement = n.placement().then(parentG);
  item.tint = n.drawnTint().then(parentT);
  item.shows = parentShows && n.visible();
  item.touchable = parentTouchable && n.visible() && !n.ignoresTouches();
  const std::size_t me = out.size();
  out.push_back(item);
  for (std::size_t i = 0; i < n.childCount(); ++i)
    fullWalk(*n.childAt(i), item.placement, item.tint, item.shows, item.touchable, out);
  out[me].end = static_cast<std::uint32_t>(out.size());
}

// "" when the list is what a full walk of `root` gives, else the first difference.
std::string differs(const render::DrawList& list, const Node& root) {
  std::vector<render::DrawItem> want;
  fullWalk(root, {}, {}, true, true, want);
  const auto& got = list.items();
  std::ostringstream s;
  if (got.size() != want.size()) {
    s << got.size() << " items, a full walk gives " << want.size();
    return s.str();
  }
  std::size_t shown = 0, touchable = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const render::DrawItem &g = got[i], &w = want[i];
    const std::string name = w.node->name();
    if (g.node != w.node) return "item " + std::to_string(i) + " is another node than " + name;
    if (g.serial != w.node->serial()) return name + ": serial";
    if (g.picture != w.picture) return name + ": picture";
    if (!(g.placement == w.placement)) return name + ": placement";
    if (g.originX != render::snapToPixel(w.placement.x) ||
        g.originY != render::snapToPixel(w.placement.y))
      return name + ": origin";
    if (!(g.tint == w.tint)) return name + ": tint";
    if (g.shows != w.shows) return name + ": shows";
    if (g.touchable != w.touchable) return name + ": takes touches";
    if (g.end != w.end) return name + ": end of its subtree";
    if (w.picture && w.shows) {
      if (shown >= list.shown().size() || list.shown()[shown++] != i) return name + ": not shown";
    }
    if (w.picture && w.touchable) {
      if (touchable >= list.touchable().size() || list.touchable()[touchable++] != i)
        return name + ": not touchable";
    }
  }
  if (shown != list.shown().size()) return "more shown items than pictures that show";
  if (touchable != list.touchable().size()) return "more touchable items than pictures";
  return {};
}

// The fixture scene with a run-time node on top, and the changes a tap can make.
struct Changes : rendertest::SceneFixture {
  Node& extra = scene->addChild(rectNode("Extra", {0, 0, 30, 20}, 0xC0FF8000));
  Node& ring = node("Ring");
  Node& blob = node("Blob");
  Node& book = node("Book");
  struct Step {
    const char* what;
    std::function<void()> change;
    std::size_t walks;  // nodes an update may walk again at most: the rest is copied
  };
  // Each change's own nodes, and the path down to them (the stage, the scene).
  std::vector<Step> steps() {
    return {
        {"nothing", [] {}, 0},
        {"move a node", [&] { ring.setPosition(17, 13); }, 4},
        {"move by a fraction", [&] { ring.setX(17.4); }, 4},
        {"tint", [&] { blob.setTint(tintTo(0xFF00FF)); }, 4},
        {"press a button", [&] { blob.setPointerLook(Node::PointerLook::Pressed); }, 4},
        {"let it go", [&] { blob.setPointerLook(Node::PointerLook::Normal); }, 4},
        {"hide", [&] { book.setVisible(false); }, 5},
        {"show", [&] { book.setVisible(true); }, 5},
        {"ignore touches", [&] { ring.setIgnoresTouches(true); }, 4},
        {"take them again", [&] { ring.setIgnoresTouches(false); }, 4},
        {"turn a page", [&] { book.gotoPage(2); }, 5},
        {"turn it again", [&] { book.gotoPage(3); }, 4},
        {"restack", [&] { scene->swapChildren(&ring, &extra); }, 2},
        {"rescale", [&] { blob.setScale(2.5); }, 4},
        {"add",
         [&] {
           scene->addChild(rectNode("New", {0, 0, 5, 5}, 0xFF00FF00)).setX(150);
         },
         3},
        {"remove", [&] { scene->removeChild(&extra); }, 2},
        {"two far apart",
         [&] {
           ring.setY(40);
           node("New").setPosition(190, 110);
         },
         6},
        {"tint everything", [&] { scene->setTint(tintTo(0x808080)); }, 100},
        {"move everything", [&] { scene->setX(3); }, 100},
    };
  }
};

TEST(DrawList, KeptUpToDateWalksOnlyWhatChanged) {
  Changes f;
  render::DrawList list;
  list.update(f.stage.root());
  ASSERT_EQ(differs(list, f.stage.root()), "");
  const std::size_t all = list.items().size();
  for (const auto& s : f.steps()) {
    s.change();
    list.update(f.stage.root());
    EXPECT_EQ(differs(list, f.stage.root()), "") << s.what;
    EXPECT_LE(list.lastWalked(), std::min(s.walks, all)) << s.what;
    list.update(f.stage.root());
    EXPECT_EQ(list.lastWalked(), 0u) << s.what << ": an update with no change walks nothing";
  }
  EXPECT_EQ(f.book.page(), 3);

  // Another root, or a root moved from above, starts afresh.
  list.update(*f.scene);
  EXPECT_EQ(differs(list, *f.scene), "");
  f.stage.root().setPosition(5, 7);
  list.update(*f.scene);
  std::vector<render::DrawItem> want;
  fullWalk(*f.scene, f.stage.root().placement(), {}, true, true, want);
  ASSERT_FALSE(list.items().empty());
  EXPECT_EQ(list.items()[0].placement, want[0].placement);
}

// A frame, its hit tests and what its cache keeps, from a renderer that kept its list through
// every change, are those of a renderer that walks the scene afresh.
TEST(DrawList, EachReaderAgreesWithAFullWalk) {
  Changes f;
  render::Renderer kept;
  render::PixelHitTester keptTester(kept);
  Bitmap frame;
  const std::uint32_t bg = 0xFF204060;
  kept.draw(f.stage.root(), 200, 120, bg, frame);
  for (const auto& s : f.steps()) {
    s.change();
    kept.draw(f.stage.root(), 200, 120, bg, frame);
    render::Renderer fresh;
    render::PixelHitTester freshTester(fresh);
    Bitmap full;
    fresh.draw(f.stage.root(), 200, 120, bg, full);
    EXPECT_EQ(firstDifference(frame, full), "") << s.what;
    int wrong = 0;
    for (int y = 0; y < 120; y += 3)
      for (int x = 0; x < 200; x += 3)
        wrong += keptTester.pick(f.stage.root(), x + 0.5, y + 0.5) !=
                 freshTester.pick(f.stage.root(), x + 0.5, y + 0.5);
    EXPECT_EQ(wrong, 0) << s.what << ": hit tests that differ";

    // With no room beyond the frame, the cache keeps exactly what the frame shows.
    kept.cache().setBudget(0, 0, 0);
    std::vector<render::DrawItem> want;
    fullWalk(f.stage.root(), {}, {}, true, true, want);
    for (const render::DrawItem& item : want) {
      if (!item.picture || dynamic_cast<const engine::RectPicture*>(item.picture)) continue;
      const double sx = item.placement.scaleX, sy = item.placement.scaleY;
      const bool held = item.tint.isIdentity()
                            ? kept.cache().find(item.picture, sx, sy) != nullptr
                            : kept.cache().findTinted(item.picture, sx, sy, item.tint) != nullptr;
      EXPECT_EQ(held, item.shows) << s.what << ": " << item.node->name();
    }
    kept.cache().setBudget(1u << 24, 1u << 22, 1u << 22);
  }
}

// The frame itself sees that what shows changed scale by a zoom's factor and draws the new
// rasters ahead, showing stand-ins first; smaller steps and hidden nodes are drawn at once.
TEST(DrawList, AFrameNoticesAZoomByItself) {
  struct Case {
    const char* what;
    double factor;
    bool hidden;
    bool ahead;
  } cases[] = {
      {"zoom in", 2, false, true}, {"zoom out", 0.5, false, true}, {"a step", 1.25, false, false},
      {"hidden", 2, true, false},  {"far in", 4, false, true},
  };
  for (const Case& c : cases) {
    rendertest::SceneFixture f;
    render::Renderer r;
    Bitmap frame;
    Node& ring = f.node("Ring");
    ring.setVisible(!c.hidden);
    r.draw(f.stage.root(), 200, 120, 0xFFFFFFFF, frame);
    ring.setScale(ring.scaleX() * c.factor);
    r.draw(f.stage.root(), 200, 120, 0xFFFFFFFF, frame);
    EXPECT_EQ(r.drawingAhead(), c.ahead) << c.what;
    r.finishDrawingAhead();
    r.draw(f.stage.root(), 200, 120, 0xFFFFFFFF, frame);
    EXPECT_EQ(firstDifference(frame, render::Renderer().capture(f.stage.root(), 200, 120)), "")
        << c.what << ": the crisp frame";
  }
}

// Headless no frame comes between the zoom and the capture: finishing the drawing ahead of
// the frames' root notices the zoom and draws it on the workers.
TEST(DrawList, FinishingForTheRootDrawsAZoomAheadWithoutAFrame) {
  rendertest::SceneFixture f;
  render::Renderer r;
  render::PixelHitTester tester(r);
  Node& ring = f.node("Ring");
  tester.pick(f.stage.root(), 15, 15);  // headless, a tap is all the renderer saw
  ring.setScale(2);
  const auto& pic = f.node("RingPicture").picture();
  r.finishDrawingAhead(f.stage.root(), 200, 120);
  EXPECT_NE(r.cache().find(pic.get(), 2, 2), nullptr) << "the zoomed ring was not drawn ahead";
  EXPECT_EQ(firstDifference(r.capture(f.stage.root(), 200, 120),
                            render::Renderer().capture(f.stage.root(), 200, 120)),
            "");
}

// Headless no frame is drawn: a hit test looks only at the pictures whose ink lies under its
// point, and draws none of the others.
TEST(DrawList, AHitTestDrawsNothingNowhereNearItsPoint) {
  rendertest::SceneFixture f;
  render::Renderer r;
  render::PixelHitTester tester(r);
  EXPECT_EQ(tester.pick(f.stage.root(), 15, 15), &f.node("RingPicture"));
  const auto& blob = f.node("Blob").childAt(0)->picture();
  EXPECT_EQ(r.cache().find(blob.get(), 2, 2), nullptr) << "the blob, far off, was drawn";
  EXPECT_EQ(r.cache().find(f.node("Page1").picture().get(), 1, 1), nullptr);
  // Under the point, the blob is drawn and takes the touch.
  EXPECT_EQ(tester.pick(f.stage.root(), 30, 90)->parent(), &f.node("Blob"));
}

}  // namespace

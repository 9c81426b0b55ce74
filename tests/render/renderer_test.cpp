/*
 * Checks rendering pixel by pixel on small frames, along with the raster cache and crop() that go
 * with it. The scenes are node trees built by hand or taken from SceneFixture. They are drawn
 * either with capture(), which returns a new bitmap, or with draw(), which works on a frame the
 * caller keeps. Passing the same renderer and the same frame again lets draw() repaint only what
 * changed, and lastRedrawnPixels() tells how much that was. The cache tests go through find() and
 * the raster counts to see what was made, reused or dropped. Colours are 0xAARRGGBB, premultiplied
 * in the bitmaps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "art/svg_picture.h"
#include "render/raster_cache.h"
#include "render/renderer.h"
#include "render_test_util.h"

namespace {

using engine::Bitmap;
using engine::ColorTransform;
using engine::Node;
using rendertest::firstDifference;
using rendertest::rectNode;
using rendertest::tintTo;

TEST(RendererColour, TintedWhiteOverWhiteIsExactlyTheColour) {
  // The comparison is exact, so values such as 0x7F7F80 and 0xFFFFFE catch a channel that is off
  // by one through rounding.
  const std::uint32_t colours[] = {0x000000, 0x123456, 0x9AFE01, 0xFF0000, 0x7F7F80, 0xFFFFFE};
  rendertest::SceneFixture f;
  Node& ring = f.node("Ring");  // white vector art
  Node root;
  Node& swatch = root.addChild(rectNode("Swatch", {0, 0, 8, 8}));
  swatch.setPosition(2, 2);
  render::Renderer r;
  for (std::uint32_t c : colours) {
    swatch.setTint(tintTo(c));
    ring.setTint(tintTo(c));
    const Bitmap rect = r.capture(root, 12, 12);
    EXPECT_EQ(rect.at(5, 5), 0xFF000000 | c) << std::hex << c;
    EXPECT_EQ(rect.at(0, 0), 0xFFFFFFFFu);
    const Bitmap art = r.capture(*f.scene, 200, 120);
    EXPECT_EQ(art.at(15, 15), 0xFF000000 | c) << std::hex << c;  // on the ring
    EXPECT_EQ(art.at(40, 40), 0xFFFFFFFFu);                      // in its hole
  }
}

TEST(RendererColour, OffsetsAndNestedTransformsConcatenate) {
  Node root;
  Node& parent = root.addChild(std::make_unique<Node>("Parent"));
  parent.setPosition(10, 20);
  parent.setScaleX(2);
  parent.setScaleY(3);
  Node& child = parent.addChild(rectNode("Child", {0, 0, 5, 5}));
  child.setPosition(5, 5);
  child.setTint({1, 1, 1, 1, -245, -245, -245, 0});
  render::Renderer r;

  // The child covers x from 10 + 2 * 5 = 20 up to 30 and y from 20 + 3 * 5 = 35 up to 50, ends
  // excluded. The probes take its first and last pixels, then the ones just outside the left,
  // right and bottom edges.
  Bitmap b = r.capture(root, 40, 60);
  EXPECT_EQ(b.at(20, 35), 0xFF0A0A0Au);  // 255 - 245
  EXPECT_EQ(b.at(29, 49), 0xFF0A0A0Au);  // placement: 10 + 2 * (5 + 5) - 1, 20 + 3 * (5 + 5) - 1
  EXPECT_EQ(b.at(19, 35), 0xFFFFFFFFu);
  EXPECT_EQ(b.at(30, 49), 0xFFFFFFFFu);
  EXPECT_EQ(b.at(29, 50), 0xFFFFFFFFu);

  // The child's transform applies first, the parent's after, with no clamping between:
  // (255 + 100) * 0.5 = 177.5, where a clamp in between would give 128 and the other order 228.
  child.setTint({1, 1, 1, 1, 100, 0, 0, 0});
  parent.setTint({0.5, 0.5, 0.5, 1, 0, 0, 0, 0});
  b = r.capture(root, 40, 60);
  // Red's 177.5 rounds up to 178 (0xB2); green and blue are 255 * 0.5 = 127.5, which becomes 128
  // (0x80).
  EXPECT_EQ(b.at(25, 40), 0xFFB28080u);
  // An ancestor above the drawn root still counts, as in the scene.
  root.setTint({1, 0, 1, 1, 0, 0, 0, 0});
  b = r.capture(parent, 40, 60);
  // Only green changes, to 0 by the root's multiplier. The child is still found at (25, 40), so
  // the parent's own position and scale count too when the parent is the node drawn.
  EXPECT_EQ(b.at(25, 40), 0xFFB20080u);
}

TEST(RendererColour, RectanglesSnapToWholePixels) {
  Node root;
  Node& a = root.addChild(rectNode("A", {0, 0, 4.4, 2}, 0xFF000000));
  a.setPosition(2.4, 1);  // 2.4 .. 6.8 -> pixels 2 .. 6
  Node& b = root.addChild(rectNode("B", {0, 0, 2, 2}, 0xFF0000FF));
  b.setPosition(-1.5, 4);  // -1.5 .. 0.5 -> pixel 0 (rounding half up: -1 .. 1)
  b.setScaleX(1);
  render::Renderer r;
  const Bitmap out = r.capture(root, 10, 8);
  // Pixel 2 is covered by 0.6 and pixel 6 by 0.8, yet both must be full black: smoothed edges
  // would leave greys here and fail.
  for (int x = 0; x < 10; ++x)
    EXPECT_EQ(out.at(x, 1), (x >= 2 && x < 7) ? 0xFF000000u : 0xFFFFFFFFu) << x;
  EXPECT_EQ(out.at(0, 4), 0xFF0000FFu);
  EXPECT_EQ(out.at(1, 4), 0xFFFFFFFFu);
}

TEST(RendererFrame, CaptureStartsWhiteAndDrawStartsFromTheBackground) {
  Node root;
  Node& half = root.addChild(rectNode("Half", {0, 0, 2, 2}, 0x80000000));
  half.setPosition(2, 0);
  render::Renderer r;
  const Bitmap cap = r.capture(root, 4, 2);
  EXPECT_EQ(cap.at(0, 0), 0xFFFFFFFFu);
  // Black at alpha 128 leaves 255 - 128 = 127 (0x7F) of the white.
  EXPECT_EQ(cap.at(3, 0), 0xFF7F7F7Fu);  // half black over white

  Bitmap frame;
  r.draw(root, 4, 2, 0xFF336699, frame);
  ASSERT_EQ(frame.width, 4);
  ASSERT_EQ(frame.height, 2);
  // Row 1, column 0 lies outside the rectangle, so it shows the bare background.
  EXPECT_EQ(frame.at(0, 1), 0xFF336699u);
  // A see-through background stays see-through, premultiplied.
  r.draw(root, 4, 2, 0x80FF0000, frame);
  EXPECT_EQ(frame.at(0, 0), 0x80800000u);
  // A new size gives a new frame of that size.
  r.draw(root, 6, 3, 0xFF000000, frame);
  EXPECT_EQ(frame.width, 6);
  EXPECT_EQ(frame.pixels.size(), 18u);
  EXPECT_EQ(frame.at(5, 2), 0xFF000000u);
  // Empty and absurd sizes are refused cleanly.
  r.draw(root, 0, -5, 0xFF000000, frame);
  // The two entry points refuse differently: draw() leaves the caller's frame empty, while
  // capture() throws.
  EXPECT_TRUE(frame.empty());
  EXPECT_THROW(r.capture(root, 100000, 10), std::invalid_argument);
}

TEST(RendererFrame, HiddenAndFullyTransparentNodesAreNotDrawn) {
  Node root;
  Node& hidden = root.addChild(rectNode("Hidden", {0, 0, 2, 2}, 0xFF000000));
  hidden.setVisible(false);
  Node& parent = root.addChild(std::make_unique<Node>("Parent"));
  parent.setVisible(false);
  parent.addChild(rectNode("UnderHidden", {2, 0, 2, 2}, 0xFF000000));
  // The third way to be invisible, after a node's own flag and a hidden parent: an alpha
  // multiplier of 0. All three rectangles are opaque black, so drawing one by mistake would show
  // on the white.
  Node& faded = root.addChild(rectNode("Faded", {4, 0, 2, 2}, 0xFF000000));
  faded.setTint({1, 1, 1, 0, 0, 0, 0, 0});
  render::Renderer r;
  const Bitmap out = r.capture(root, 6, 2);
  for (std::uint32_t p : out.pixels) EXPECT_EQ(p, 0xFFFFFFFFu);
}

TEST(RasterCache, RastersOncePerScaleAndTintsFromTheCache) {
  rendertest::SceneFixture f;
  render::Renderer r;
  Bitmap frame;
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  render::RasterCache& cache = r.cache();
  // The baseline for the checks below: a later draw that needs no new raster must leave this count
  // as it is.
  const auto made = cache.rasterizations();
  EXPECT_GT(made, 0u);

  Node& blob = f.node("Blob");
  blob.setTint(tintTo(0x336699));
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(cache.rasterizations(), made) << "a tint must reuse the raster";
  EXPECT_EQ(cache.tintedCount(), 1u);
  // Drawing once without the tint makes the next tinted draw a real change of the scene; the count
  // of 1 afterwards shows that no second tinted copy was added.
  blob.setTint({});
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  blob.setTint(tintTo(0x336699));
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(cache.tintedCount(), 1u) << "an unchanged tint composites from the cache";

  // The effective scale is the product of the scales on the way down.
  f.scene->setScale(1.5);
  r.draw(*f.scene, 300, 180, 0xFFFFFFFF, frame);
  EXPECT_GT(cache.rasterizations(), made);
  const auto& pic = blob.childAt(0)->picture();
  // Rasters are looked up by the product of scales: Blob's own 2 times the scene's 1.5 gives 3.
  EXPECT_NE(cache.find(pic.get(), 3.0, 3.0), nullptr);
  EXPECT_NE(cache.find(pic.get(), 2.0, 2.0), nullptr);  // kept from before
  EXPECT_EQ(cache.find(pic.get(), 1.0, 1.0), nullptr);
  // Plain rectangles get no raster, so raster() returns null for them and its callers must expect
  // that.
  EXPECT_EQ(cache.raster(std::make_shared<engine::RectPicture>(engine::Rect{0, 0, 1, 1}, 0), 1, 1),
            nullptr);

  // An identity tint is the raster itself, not a copy.
  const render::RasterPtr base = cache.raster(pic, 3.0, 3.0);
  EXPECT_EQ(cache.tinted(pic, 3.0, 3.0, {}), base);
}

TEST(RasterCache, OpaqueBoxHoldsOnlyFullyCoveredPixels) {
  rendertest::SceneFixture f;
  render::RasterCache cache;
  for (const char* name : {"Back", "RingPicture", "Page1"}) {
    const render::RasterPtr r = cache.raster(f.node(name).picture(), 1, 1);
    ASSERT_NE(r, nullptr) << name;
    const render::Raster::Box b = r->opaqueBox();
    // An empty box would let the loops below pass without checking a pixel.
    EXPECT_GT(b.w * b.h, 0) << name;
    for (int y = b.y; y < b.y + b.h; ++y)
      for (int x = b.x; x < b.x + b.w; ++x)
        ASSERT_EQ(r->alphaAt(x, y), 255) << name << " at " << x << ", " << y;
  }
  EXPECT_TRUE(cache.raster(f.node("Back").picture(), 1, 1)->opaque());
  // A picture with a hole still has a solid box somewhere in it, so a box that is not empty does
  // not mean opaque().
  EXPECT_FALSE(cache.raster(f.node("RingPicture").picture(), 1, 1)->opaque());
}

TEST(RasterCache, WarmRastersHiddenPicturesSoShowingThemOnlyComposites) {
  rendertest::SceneFixture f;
  Node& ring = f.node("Ring");
  ring.setVisible(false);
  // A scale of its own for the hidden ring, so that the lookups at 0.5 can only find a raster made
  // for this state.
  ring.setScale(0.5);
  render::Renderer r;
  Bitmap frame;
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  const auto& pic = ring.childAt(0)->picture();
  EXPECT_EQ(r.cache().find(pic.get(), 0.5, 0.5), nullptr);
  // draw() skipped the hidden ring and left it without a raster; this call makes one at the scale
  // the ring would be shown at.
  r.drawAheadNow(*f.scene);
  EXPECT_NE(r.cache().find(pic.get(), 0.5, 0.5), nullptr);
  const auto made = r.cache().rasterizations();
  ring.setVisible(true);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(r.cache().rasterizations(), made);
}

TEST(RasterCache, TrimKeepsWhatTheFrameUses) {
  rendertest::SceneFixture f;
  render::Renderer r;
  Bitmap frame;
  // The scene goes through scales 1.1 to 1.5, so Blob, at twice that, leaves rasters from 2.2 to
  // 3.0 in the cache.
  for (int i = 1; i <= 5; ++i) {
    f.scene->setScale(1 + i * 0.1);
    r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  }
  const Bitmap before = r.capture(*f.scene, 200, 120);
  r.cache().setBudget(0, 0);  // everything not in use goes
  const auto& pic = f.node("Blob").childAt(0)->picture();
  EXPECT_EQ(r.cache().find(pic.get(), 2.2, 2.2), nullptr);
  EXPECT_NE(r.cache().find(pic.get(), 3.0, 3.0), nullptr);  // used by the last frame
  EXPECT_EQ(firstDifference(r.capture(*f.scene, 200, 120), before), "");
}

// Each mutation, drawn incrementally into the kept frame, must give exactly the pixels of a
// full redraw.
TEST(RendererIncremental, MatchesAFullRedrawAfterEachChange) {
  rendertest::SceneFixture f;
  // Partly see-through, so a repaint that misses what lies beneath it, or blends it twice, changes
  // the pixels.
  Node& extra = f.scene->addChild(rectNode("Extra", {0, 0, 30, 20}, 0xC0FF8000));
  extra.setPosition(60, 60);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool local;  // expected to repaint less than the whole frame
  };
  Node& ring = f.node("Ring");
  Node& blob = f.node("Blob");
  Node& book = f.node("Book");
  // The steps build on each other and their order matters: "New" must be added before later steps
  // look it up, and Extra is not used again once removed.
  const Step steps[] = {
      {"nothing", [] {}, true},
      {"move a vector layer", [&] { ring.setPosition(17, 13); }, true},
      {"move by a fraction", [&] { ring.setX(17.4); }, true},
      {"move over another layer", [&] { extra.setPosition(110, 20); }, true},
      {"tint", [&] { blob.setTint(tintTo(0xFF00FF)); }, true},
      {"tint the same again", [&] { blob.setTint(tintTo(0xFF00FF)); }, true},
      {"fade",
       [&] {
         blob.setTint({1, 1, 1, 0.3, 0, 0, 0, 0});
       },
       true},
      {"hide", [&] { book.setVisible(false); }, true},
      {"show", [&] { book.setVisible(true); }, true},
      {"change page", [&] { book.gotoPage(2); }, true},
      {"change page again", [&] { book.gotoPage(3); }, true},
      {"restack", [&] { f.scene->swapChildren(&ring, &extra); }, true},
      {"rescale", [&] { blob.setScale(2.5); }, true},
      {"add",
       [&] {
         f.scene->addChild(rectNode("New", {0, 0, 5, 5}, 0xFF00FF00)).setX(150);
       },
       true},
      {"swap pictures",
       [&] {
         Node& added = f.node("New");
         // A copy of the pointer, which keeps Extra's picture at hand while Extra takes the other
         // one.
         auto p = extra.picture();
         extra.setPicture(added.picture());
         added.setPicture(p);
       },
       true},
      {"bottom to top",
       [&] {
         // Neighbour swaps carry the bottom child all the way up: A B C becomes B A C, then B C A.
         // The next step runs them backwards and restores the order.
         for (std::size_t i = 0; i + 1 < f.scene->childCount(); ++i)
           f.scene->swapChildrenAt(i, i + 1);
       },
       false},
      {"top to bottom",
       [&] {
         for (std::size_t i = f.scene->childCount() - 1; i > 0; --i)
           f.scene->swapChildrenAt(i, i - 1);
       },
       false},
      {"remove", [&] { f.scene->removeChild(&extra); }, true},
      {"hide everything", [&] { f.scene->setVisible(false); }, false},
      {"show everything", [&] { f.scene->setVisible(true); }, false},
      {"two far apart",
       [&] {
         ring.setY(40);
         f.node("New").setPosition(190, 110);
       },
       true},
      {"tint everything", [&] { f.scene->setTint(tintTo(0x808080)); }, false},
      {"move everything", [&] { f.scene->setX(3); }, false},
  };
  render::Renderer incremental;
  Bitmap frame;
  const std::uint32_t bg = 0xFF204060;
  incremental.draw(f.stage.root(), 200, 120, bg, frame);
  for (const Step& s : steps) {
    s.change();
    incremental.draw(f.stage.root(), 200, 120, bg, frame);
    // A new renderer with an empty bitmap has nothing to keep, so its frame is the full redraw to
    // compare with.
    render::Renderer fresh;
    Bitmap full;
    fresh.draw(f.stage.root(), 200, 120, bg, full);
    EXPECT_EQ(firstDifference(frame, full), "") << s.what;
    // Steps not marked local may repaint everything, so only their pixels are checked.
    if (s.local) {
      EXPECT_LT(incremental.lastRedrawnPixels(), 200 * 120) << s.what;
    }
  }
  EXPECT_EQ(book.page(), 3);
}

TEST(RendererIncremental, AnotherTargetOrBackgroundGetsAFullFrame) {
  Node root;
  Node& a = root.addChild(rectNode("A", {0, 0, 4, 4}, 0xFF000000));
  render::Renderer r;
  Bitmap one, two;
  r.draw(root, 8, 8, 0xFFFFFFFF, one);
  a.setX(2);
  r.draw(root, 8, 8, 0xFFFFFFFF, two);  // a different bitmap: nothing in it to keep
  // All 8 * 8 pixels, although only A moved since the last draw.
  EXPECT_EQ(r.lastRedrawnPixels(), 64);
  EXPECT_EQ(two.at(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(two.at(2, 0), 0xFF000000u);
  r.draw(root, 8, 8, 0xFFFF0000, two);  // a new background repaints everything
  EXPECT_EQ(two.at(7, 7), 0xFFFF0000u);
  r.draw(root, 8, 8, 0xFFFF0000, two);
  // Same bitmap, background and scene: nothing is repainted. That is why paint from outside would
  // stay on the frame without the invalidate() below.
  EXPECT_EQ(r.lastRedrawnPixels(), 0);
  // Someone painted on the frame: invalidate() makes the next draw repaint it all.
  std::fill(two.pixels.begin(), two.pixels.end(), 0u);
  r.invalidate();
  r.draw(root, 8, 8, 0xFFFF0000, two);
  EXPECT_EQ(two.at(7, 7), 0xFFFF0000u);
}

TEST(Crop, InsideAcrossEdgesAndOutside) {
  Bitmap src(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.at(x, y) = 0xFF000000u | (y * 16 + x);
  struct Case {
    int x, y, w, h;
    std::uint32_t topLeft, bottomRight;
  };
  // Pixels from beyond the source come out as 0, fully transparent, which the alpha tells apart
  // from the source's own black at (0, 0).
  const Case cases[] = {
      {1, 1, 2, 2, 0xFF000011, 0xFF000022},    // inside
      {-1, -1, 2, 2, 0x00000000, 0xFF000000},  // across the top-left corner
      {3, 2, 3, 3, 0xFF000023, 0x00000000},    // across the bottom-right corner
      {10, 10, 2, 2, 0x00000000, 0x00000000},  // outside
      {0, 0, 4, 3, 0xFF000000, 0xFF000023},    // all of it
  };
  for (const Case& c : cases) {
    const Bitmap out = render::crop(src, c.x, c.y, c.w, c.h);
    ASSERT_EQ(out.width, c.w);
    ASSERT_EQ(out.height, c.h);
    EXPECT_EQ(out.at(0, 0), c.topLeft) << c.x << "," << c.y;
    EXPECT_EQ(out.at(c.w - 1, c.h - 1), c.bottomRight) << c.x << "," << c.y;
  }
  EXPECT_TRUE(render::crop(src, 0, 0, 0, 5).empty());
  EXPECT_TRUE(render::crop(src, 0, 0, -3, 5).empty());
  // Pixel (1, 1) would come from row INT32_MAX + 1, which does not fit in an int, so the bounds
  // check must not overflow on the way to a transparent result.
  EXPECT_EQ(render::crop(src, INT32_MIN, INT32_MAX, 2, 2).at(1, 1), 0u);
}

}  // namespace

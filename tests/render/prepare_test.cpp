#include <gtest/gtest.h>

#include "render/ahead_drawer.h"
#include "render/raster_cache.h"
#include "render/renderer.h"
#include "render_test_util.h"

namespace {

using engine::Bitmap;
using rendertest::firstDifference;

// A scene zoomed to twice its size the way the app does it: prepared first, then scaled.
struct Zoomed : rendertest::SceneFixture {
  render::Renderer r;
  Bitmap frame;
  engine::Node& ring = node("Ring");

  Zoomed() {
    r.draw(*scene, 200, 120, 0xFFFFFFFF, frame);
    ring.setScale(ring.scaleX() * 2);
    r.drawAhead(ring, 2);
  }
  const std::shared_ptr<const engine::Picture>& picture() { return ring.childAt(0)->picture(); }
};

TEST(PreparedScale, FirstFrameDrawsAStandInThenTheCrispRasterReplacesIt) {
  Zoomed z;
  const double s = z.ring.scaleX();
  z.r.draw(*z.scene, 200, 120, 0xFFFFFFFF, z.frame);
  const Bitmap first = z.frame;
  if (z.r.drawingAhead()) {
    EXPECT_EQ(z.r.cache().find(z.picture().get(), s, s), nullptr)
        << "the frame did not wait for the raster, nor keep its stand-in as the real one";
  }
  z.r.finishDrawingAhead();
  EXPECT_FALSE(z.r.drawingAhead());
  ASSERT_NE(z.r.cache().find(z.picture().get(), s, s), nullptr);
  z.r.draw(*z.scene, 200, 120, 0xFFFFFFFF, z.frame);

  // Crisp: exactly what a renderer that rasterized at the new scale itself draws.
  render::Renderer fresh;
  EXPECT_EQ(firstDifference(z.frame, fresh.capture(*z.scene, 200, 120)), "");
  // The stand-in was drawn where the crisp picture is: the two frames differ only a little.
  int far = 0;
  for (int y = 0; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x)
      if ((first.at(x, y) >> 24) != (z.frame.at(x, y) >> 24) ||
          std::abs(int(first.at(x, y) & 0xFF) - int(z.frame.at(x, y) & 0xFF)) > 128)
        ++far;
  EXPECT_LT(far, first.width * first.height / 20);
}

TEST(PreparedScale, NothingIsQueuedForRastersTheCacheHas) {
  Zoomed z;
  z.r.finishDrawingAhead();
  const auto made = z.r.cache().rasterizations();
  z.ring.setScale(z.ring.scaleX() / 2);
  z.r.draw(*z.scene, 200, 120, 0xFFFFFFFF, z.frame);
  z.ring.setScale(z.ring.scaleX() * 2);
  z.r.drawAhead(z.ring, 2);  // back to the zoomed scale, whose rasters are made
  EXPECT_FALSE(z.r.drawingAhead());
  EXPECT_EQ(z.r.cache().rasterizations(), made);
}

TEST(PreparedScale, RendererGoingAwayWithWorkInFlightIsSafe) {
  for (int i = 0; i < 3; ++i) Zoomed z;  // the workers stop with their rasters unfinished
}

// A window's renderer resized the way a layout does it: the scene at a slightly new scale on a
// target of a new size, as a window manager's drag gives it step after step.
struct Resized : rendertest::SceneFixture {
  render::Renderer r;
  Bitmap frame;
  engine::Node& ring = node("Ring");
  const double base = ring.scaleX();

  explicit Resized(bool quick) {
    r.setQuickResizes(quick);
    r.draw(*scene, 200, 120, 0xFFFFFFFF, frame);
  }
  // One step of a drag: a new size and the scale the layout gives it.
  void step(double f) {
    ring.setScale(base * f);
    r.draw(*scene, static_cast<int>(200 * f), static_cast<int>(120 * f), 0xFFFFFFFF, frame);
  }
  const render::RasterPtr sharp(double f) {
    return r.cache().find(ring.childAt(0)->picture().get(), base * f, base * f);
  }
  std::string crispDifference(double f) {
    render::Renderer fresh;
    return firstDifference(
        frame, fresh.capture(*scene, static_cast<int>(200 * f), static_cast<int>(120 * f)));
  }
};

TEST(QuickResize, FirstFrameOfANewSizeIsMadeOfStandInsThenTurnsCrisp) {
  Resized z(true);
  z.step(1.3);
  EXPECT_TRUE(z.r.drawingAhead());
  EXPECT_EQ(z.sharp(1.3), nullptr) << "the first frame of the new size waited for its rasters";
  EXPECT_EQ(z.frame.width, 260);
  EXPECT_EQ(z.frame.height, 156);
  z.r.releaseDrawingAhead();
  z.r.finishDrawingAhead();
  EXPECT_TRUE(z.r.collectDrawnAhead() || !z.r.drawingAhead());
  z.r.draw(*z.scene, 260, 156, 0xFFFFFFFF, z.frame);
  EXPECT_EQ(z.crispDifference(1.3), "");
}

TEST(QuickResize, ADragDrawsSharpOnlyTheSizeItStopsAt) {
  Resized z(true);
  for (double f : {1.1, 1.2, 1.3, 1.45}) z.step(f);  // nothing released between the steps
  z.r.finishDrawingAhead();
  EXPECT_EQ(z.sharp(1.1), nullptr);
  EXPECT_EQ(z.sharp(1.2), nullptr);
  EXPECT_EQ(z.sharp(1.3), nullptr);
  EXPECT_NE(z.sharp(1.45), nullptr);
  z.r.draw(*z.scene, 290, 174, 0xFFFFFFFF, z.frame);
  EXPECT_EQ(z.crispDifference(1.45), "");
}

TEST(QuickResize, OffByDefaultSoEveryFrameIsCrispAtOnce) {
  Resized z(false);  // headless: pictures never depend on when the workers finish
  z.step(1.3);
  EXPECT_FALSE(z.r.drawingAhead());
  EXPECT_EQ(z.crispDifference(1.3), "");
}

TEST(ResampleNearest, RepeatsPixelsAndScalesOriginAndCoveredBox) {
  Bitmap b(4, 4, 0xFF000000u);
  b.at(0, 0) = 0x80102030u;  // a see-through corner
  render::Raster src(b, 3, -2);
  struct Case {
    double f;
    int ox, oy, w, h;
  } cases[] = {{2, 6, -4, 8, 8}, {0.5, 1, -1, 3, 2}, {3, 9, -6, 12, 12}};
  for (const auto& c : cases) {
    auto out = render::resampleNearest(src, c.f, c.f);
    ASSERT_TRUE(out) << c.f;
    EXPECT_EQ(out->originX(), c.ox) << c.f;
    EXPECT_EQ(out->originY(), c.oy) << c.f;
    ASSERT_EQ(out->width(), c.w) << c.f;
    ASSERT_EQ(out->height(), c.h) << c.f;
    // Every pixel inside the box it claims fully covered is.
    const auto& box = out->opaqueBox();
    for (int y = box.y; y < box.y + box.h; ++y)
      for (int x = box.x; x < box.x + box.w; ++x)
        EXPECT_EQ(out->alphaAt(x, y), 0xFF) << c.f << " at " << x << "," << y;
  }
  auto twice = render::resampleNearest(src, 2, 2);
  EXPECT_EQ(twice->bitmap().at(1, 1), 0x80102030u);
  EXPECT_EQ(twice->bitmap().at(2, 1), 0xFF000000u);
  EXPECT_EQ(render::resampleNearest(src, 0, 1), nullptr);

  // Cut to the screen: only the part inside is made, with the same pixels at the same place.
  auto cut = render::resampleNearest(src, 2, 2, {7, -3, 9, 10});
  EXPECT_EQ(cut->originX(), 7);
  EXPECT_EQ(cut->originY(), -3);
  EXPECT_EQ(cut->width(), 2);
  EXPECT_EQ(cut->height(), 7);
  EXPECT_EQ(cut->bitmap().at(0, 0), twice->bitmap().at(1, 1));
  EXPECT_EQ(cut->bitmap().at(1, 6), twice->bitmap().at(2, 7));
  auto outside = render::resampleNearest(src, 2, 2, {100, 100, 200, 200});
  ASSERT_TRUE(outside) << "a picture off the screen still gets a stand-in, an empty one";
  EXPECT_EQ(outside->bitmap().at(0, 0), 0u);
}

}  // namespace

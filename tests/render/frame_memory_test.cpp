// What a frame holds and makes: every raster counted, none made again for nothing.
#include <gtest/gtest.h>

#include "render/pixel_hit_tester.h"
#include "render/raster_cache.h"
#include "render/renderer.h"
#include "render_test_util.h"

namespace {

using engine::Bitmap;
using rendertest::tintTo;

// Four tinted copies of the blob at four scales: enough misses for the parallel first draw.
struct TintedRow : rendertest::SceneFixture {
  std::vector<engine::Node*> blobs;
  TintedRow() {
    const auto pic = node("Blob").childAt(0)->picture();
    for (int i = 0; i < 4; ++i) {
      auto n = std::make_unique<engine::Node>("Copy" + std::to_string(i));
      n->setPicture(pic);
      n->setScale(0.5 + 0.25 * i);
      n->setPosition(10 + 40 * i, 10);
      n->setTint(tintTo(0x336699u + 0x100u * static_cast<unsigned>(i)));
      blobs.push_back(&scene->addChild(std::move(n)));
    }
  }
};

TEST(FrameMemory, TintedLayersWhosePlainRastersWentAreNotDrawnAgainEachFrame) {
  TintedRow f;
  render::Renderer r;
  Bitmap frame;
  r.cache().setBudget(0, 1u << 20, 0);  // a tinted layer keeps its copy only
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  engine::Node& patch =
      f.scene->addChild(rendertest::rectNode("Patch", {0, 100, 20, 20}, 0xFF00FF00));
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  const auto made = r.cache().rasterizations();
  for (int i = 0; i < 5; ++i) {
    patch.setVisible(i % 2 == 0);  // a change elsewhere: each frame is drawn
    r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  }
  EXPECT_EQ(r.cache().rasterizations(), made) << "plain rasters drawn again for tinted copies";
  EXPECT_EQ(rendertest::firstDifference(frame, render::Renderer().capture(*f.scene, 200, 120)), "");
}

// A tap reads the tinted copies on screen; where it lands beside a layer, nothing of that
// layer is drawn (it used to draw the whole plain picture of every tinted layer it passed).
TEST(FrameMemory, ATapBesideTintedLayersDrawsNothing) {
  TintedRow f;
  render::Renderer r;
  Bitmap frame;
  r.cache().setBudget(0, 1u << 20, 0);  // a tinted layer keeps its copy only
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  render::PixelHitTester tester(r);
  const auto made = r.cache().rasterizations();
  const std::size_t held = r.heldBytes();
  struct Tap {
    double x, y;
  } taps[] = {{199, 1}, {5, 60}, {190, 110}, {100, 1}};
  for (const Tap& t : taps) {
    tester.pick(*f.scene, t.x, t.y);
    EXPECT_EQ(r.cache().rasterizations(), made) << t.x << ", " << t.y;
    EXPECT_LE(r.heldBytes(), held) << t.x << ", " << t.y;
  }
  // Where a copy lies the tap still finds its layer.
  const engine::Node& blob = *f.blobs[0];
  const engine::Placement g = blob.globalPlacement();
  const engine::Rect ink = g.apply(blob.picture()->bounds());
  engine::Node* hit = tester.pick(*f.scene, ink.x + ink.w / 2, ink.y + ink.h / 2);
  EXPECT_EQ(hit, &blob);
  EXPECT_EQ(r.cache().rasterizations(), made);
}

// New tints for many layers at once (Random colours) are made side by side before the frame.
TEST(FrameMemory, AFrameOfNewTintsHoldsTheCopiesAndKeepsPlainRastersOnlyWithinTheBudget) {
  auto retint = [](TintedRow& f, unsigned base) {
    for (std::size_t i = 0; i < f.blobs.size(); ++i)
      f.blobs[i]->setTint(tintTo(base + 0x10u * static_cast<unsigned>(i)));
  };
  {
    // No room beyond the frame: its tinted copies only, never the plain rasters beside them.
    TintedRow f;
    render::Renderer r;
    Bitmap frame;
    r.cache().setTotalBudget(0);
    const std::size_t before = render::Raster::liveBytes();
    r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
    for (const engine::Node* n : f.blobs) {
      const double s = n->globalPlacement().scaleX;
      EXPECT_EQ(r.cache().find(n->picture().get(), s, s), nullptr) << "a plain raster kept";
    }
    EXPECT_EQ(r.heldBytes() - before, r.cache().inUseBytes());
    EXPECT_EQ(rendertest::firstDifference(frame, render::Renderer().capture(*f.scene, 200, 120)),
              "");
    retint(f, 0x993311u);
    r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
    EXPECT_EQ(r.heldBytes() - before, r.cache().inUseBytes());
    EXPECT_EQ(rendertest::firstDifference(frame, render::Renderer().capture(*f.scene, 200, 120)),
              "");
  }
  {
    // With room, the plain rasters stay: new tints draw no picture again.
    TintedRow f;
    render::Renderer r;
    Bitmap frame;
    r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
    const auto made = r.cache().rasterizations();
    for (unsigned base : {0x118833u, 0x331188u}) {
      retint(f, base);
      r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
      EXPECT_EQ(r.cache().rasterizations(), made) << "pictures drawn again for new tints";
      EXPECT_EQ(rendertest::firstDifference(frame, render::Renderer().capture(*f.scene, 200, 120)),
                "");
    }
  }
}

TEST(FrameMemory, EveryRasterHeldIsCountedAndTheTotalBoundsWhatTheFrameDoesNotUse) {
  TintedRow f;
  render::Renderer r;
  Bitmap frame;
  const std::size_t before = render::Raster::liveBytes();
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  render::RasterCache& cache = r.cache();
  // What this renderer holds is what the process gained.
  EXPECT_EQ(r.heldBytes() - before, cache.rasterBytes() + cache.tintedBytes());
  // Hiding everything leaves rasters the scene can show; a total of nothing keeps none of them.
  cache.setTotalBudget(0);
  for (engine::Node* n : f.blobs) n->setVisible(false);
  f.node("Ring").setVisible(false);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_LE(cache.rasterBytes() + cache.tintedBytes(), cache.inUseBytes());
  EXPECT_EQ(cache.budgetBytes(), 0u);
}

// Zoomed far in on a small screen, only the part that shows is drawn ahead.
TEST(FrameMemory, DrawnAheadOnlyWhereItWillShow) {
  rendertest::SceneFixture f;
  render::Renderer r;
  Bitmap frame;
  engine::Node& ring = f.node("Ring");
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  ring.setScale(ring.scaleX() * 16);
  r.drawAhead(ring, 16);
  r.finishDrawingAhead();
  const double s = ring.globalPlacement().scaleX;
  const auto raster = r.cache().find(f.node("RingPicture").picture().get(), s, s);
  ASSERT_NE(raster, nullptr);
  // The screen and the margin round it, not the whole ring at sixteen times.
  EXPECT_LE(raster->width(), 200 + 2 * 128);
  EXPECT_LE(raster->height(), 120 + 2 * 128);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(rendertest::firstDifference(frame, render::Renderer().capture(*f.scene, 200, 120)), "");
}

// Headless, a zoom is drawn ahead with no frame between: what the last frame showed and the
// scene no longer does (a box closed meanwhile) goes before the zoom's rasters are drawn, not
// after them beside it.
TEST(FrameMemory, AZoomDrawnAheadWithoutAFrameLetsGoOfWhatNoLongerShowsFirst) {
  TintedRow f;
  render::Renderer r;
  Bitmap frame;
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  render::RasterCache& cache = r.cache();
  cache.setTotalBudget(0);  // nothing kept beyond what shows
  const auto pic = f.blobs[0]->picture();
  std::vector<engine::Placement> at;
  for (engine::Node* n : f.blobs) {
    at.push_back(n->globalPlacement());
    n->setVisible(false);
  }
  engine::Node& ring = f.node("Ring");
  ring.setScale(ring.scaleX() * 2);
  r.finishDrawingAhead(*f.scene, 200, 120);
  for (std::size_t i = 0; i < f.blobs.size(); ++i)
    EXPECT_EQ(cache.findTinted(pic.get(), at[i].scaleX, at[i].scaleY, f.blobs[i]->tint()), nullptr)
        << i;
  const double s = ring.globalPlacement().scaleX;
  EXPECT_NE(cache.find(f.node("RingPicture").picture().get(), s, s), nullptr);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(rendertest::firstDifference(frame, render::Renderer().capture(*f.scene, 200, 120)), "");
}

}  // namespace

// A frame no one sees (headless, between captures) does to the cache what a window's does,
// and the next frame into a bitmap has the pixels of one drawn into it all along.
TEST(FrameMemory, AFrameNoOneSeesMakesAndKeepsWhatAWindowsFrameDoes) {
  TintedRow seen, unseen;
  render::Renderer a, b;
  Bitmap frame, later;
  const std::vector<std::pair<int, int>> sizes = {{200, 120}, {200, 120}, {150, 90}, {150, 90}};
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    for (TintedRow* f : {&seen, &unseen})
      f->blobs[i]->setPosition(20.0 + 10.0 * static_cast<double>(i), 30);
    const auto [w, h] = sizes[i];
    a.draw(*seen.scene, w, h, 0xFFFFFFFF, frame);
    b.drawUnseen(*unseen.scene, w, h, 0xFFFFFFFF);
    EXPECT_EQ(b.cache().rasterizations(), a.cache().rasterizations()) << "frame " << i;
    EXPECT_EQ(b.heldBytes(), a.heldBytes()) << "frame " << i;
    EXPECT_FALSE(b.frameCurrent(later, w, h));
    EXPECT_TRUE(b.unseenFrameCurrent(w, h));
  }
  b.draw(*unseen.scene, 150, 90, 0xFFFFFFFF, later);
  EXPECT_EQ(b.lastRedrawnPixels(), 150 * 90) << "the first frame into a bitmap paints it whole";
  EXPECT_EQ(rendertest::firstDifference(later, frame), "");
}

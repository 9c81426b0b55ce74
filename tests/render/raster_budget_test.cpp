#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "art/svg_picture.h"
#include "render/pixel_hit_tester.h"
#include "render/raster_cache.h"
#include "render/renderer.h"
#include "render_test_util.h"

namespace {

using engine::Bitmap;
using engine::Node;
using rendertest::firstDifference;
using rendertest::tintTo;

// The whole raster of `pic` at scale 1, placed at (x, y) on a w x h white screen: what any
// part drawn alone must match.
Bitmap wholeAt(const engine::Picture& pic, int x, int y, int w, int h) {
  const auto& svg = dynamic_cast<const art::SvgPicture&>(pic);
  const art::SvgPicture::Raster r = svg.rasterize(1, 1);
  Bitmap out(w, h, 0xFFFFFFFFu);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int rx = i - x - r.originX, ry = j - y - r.originY;
      if (rx >= 0 && ry >= 0 && rx < r.bitmap.width && ry < r.bitmap.height) {
        // Over opaque white: the backdrop is opaque everywhere.
        EXPECT_EQ(r.bitmap.at(rx, ry) >> 24, 0xFFu);
        out.at(i, j) = r.bitmap.at(rx, ry);
      }
    }
  return out;
}

int largestDifference(const Bitmap& a, const Bitmap& b) {
  if (a.width != b.width || a.height != b.height) return 256;
  int worst = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8) {
      const int d = static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                    static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      worst = std::max(worst, std::abs(d));
    }
  return worst;
}

struct LargeFixture {
  std::unique_ptr<art::ArtLibrary> art = art::ArtLibrary::load(DOLL_FIXTURES "/render/large.svg");
  std::unique_ptr<Node> root = std::make_unique<Node>("Root");
  Node* sky = nullptr;
  LargeFixture() {
    const engine::NodeDef& def = art->root("Backdrop")->children.at(0);
    auto n = std::make_unique<Node>(def.name);
    n->setPicture(def.picture);
    sky = &root->addChild(std::move(n));
  }
};

TEST(RasterCachePartial, ALargePictureIsDrawnOnlyWhereItShowsWithTheSamePixels) {
  LargeFixture f;
  render::Renderer r;
  Bitmap frame;
  constexpr int kW = 240, kH = 160;
  struct Step {
    int x, y;
    bool newRaster;
  };
  // Far moves leave what was drawn; small ones stay within its margin.
  const Step steps[] = {{-500, -700, true},
                        {-510, -695, false},
                        {-1700, -1400, true},
                        {0, 0, true},
                        {-40, -30, false}};
  std::uint64_t made = r.cache().rasterizations();
  for (const Step& s : steps) {
    f.sky->setPosition(s.x, s.y);
    r.draw(*f.root, kW, kH, 0xFFFFFFFF, frame);
    EXPECT_EQ(r.cache().rasterizations() > made, s.newRaster) << s.x << ", " << s.y;
    made = r.cache().rasterizations();
    // Gradients may round a step apart where they start elsewhere; nothing more.
    EXPECT_LE(largestDifference(frame, wholeAt(*f.sky->picture(), s.x, s.y, kW, kH)), 2)
        << s.x << ", " << s.y;
    const auto raster = r.cache().find(f.sky->picture().get(), 1, 1);
    ASSERT_NE(raster, nullptr);
    EXPECT_LT(raster->bytes(), 2000u * 1600 * 4 / 8) << "the whole backdrop was drawn";
  }
  // A tap where the screen shows it reads the same raster.
  render::PixelHitTester tester(r);
  EXPECT_EQ(tester.pick(*f.root, 100, 100), f.sky);
  EXPECT_EQ(r.cache().rasterizations(), made);
}

TEST(RasterCacheBudget, TintsOldScalesAndDroppedPicturesStayWithinTheirShares) {
  rendertest::SceneFixture f;
  render::Renderer r;
  Bitmap frame;
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  render::RasterCache& cache = r.cache();
  const auto blob = f.node("Blob").childAt(0)->picture();
  const std::size_t blobBytes = cache.find(blob.get(), 2, 2)->bytes();
  cache.setBudget(1u << 20, 3 * blobBytes, 0);

  // A long run of new tints keeps the one on screen and the few most recent.
  for (int i = 0; i < 300; ++i) {
    f.node("Blob").setTint(tintTo(0x010203u * static_cast<std::uint32_t>(i % 80 + 1) + i));
    r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
    ASSERT_LE(cache.tintedBytes(), 4 * blobBytes) << "after " << i << " tints";
  }
  EXPECT_EQ(firstDifference(frame, r.capture(*f.scene, 200, 120)), "");

  // With no share for plain rasters, a tinted layer keeps only its copy; a tap still finds it.
  cache.setBudget(0, 3 * blobBytes, 0);
  f.node("Blob").setTint(tintTo(0x336699));
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(cache.find(blob.get(), 2, 2), nullptr);
  EXPECT_NE(cache.findTinted(blob.get(), 2, 2, tintTo(0x336699)), nullptr);
  render::PixelHitTester tester(r);
  const auto made = cache.rasterizations();
  EXPECT_EQ(tester.pick(*f.scene, 30, 90)->buttonAncestor(), &f.node("Blob"));
  EXPECT_EQ(cache.rasterizations(), made) << "the tap drew the plain raster again";
  f.node("Blob").setTint(tintTo(0x993366));  // a new tint needs the plain raster once more
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(firstDifference(frame, r.capture(*f.scene, 200, 120)), "");
  cache.setBudget(1u << 20, 3 * blobBytes, 0);

  // Hidden, the ring can be shown again by a tap: its raster stays. Its old scale and the
  // page left behind cannot: with no share for them, they go.
  const auto ring = f.node("RingPicture").picture();
  const auto page1 = f.node("Page1").picture();
  f.node("Ring").setVisible(false);
  f.node("Book").gotoPage(2);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_NE(cache.find(ring.get(), 1, 1), nullptr) << "a hidden node's raster went";
  EXPECT_EQ(cache.find(page1.get(), 1, 1), nullptr) << "the page left behind stayed";
  f.node("Ring").setScale(2);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(cache.find(ring.get(), 1, 1), nullptr) << "the old scale stayed";
  EXPECT_EQ(cache.find(ring.get(), 2, 2), nullptr) << "hidden pictures are not drawn";
}

TEST(RendererDamage, TheAreasDrawnSinceTheLastLookAreWhatChanged) {
  rendertest::SceneFixture f;
  render::Renderer r;
  Bitmap frame;
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(r.takeDamage(), (std::vector<render::IntRect>{{0, 0, 200, 120}}));
  EXPECT_TRUE(r.takeDamage().empty());
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_TRUE(r.takeDamage().empty()) << "nothing changed";

  // Two frames before one look: both areas, the overlapping ones merged.
  f.node("Book").gotoPage(2);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  f.node("Blob").setTint(tintTo(0x336699));
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  const auto damage = r.takeDamage();
  ASSERT_EQ(damage.size(), 2u);
  long long sum = 0;
  for (const auto& a : damage) sum += a.area();
  // Page 1's square, page 2's pictures (all three merged: they overlap) and the blob.
  EXPECT_EQ(sum, 70 * 35 + 44 * 24);
  EXPECT_FALSE(damage[0].intersects(damage[1]));

  // A new size is a whole new frame.
  r.draw(*f.scene, 100, 60, 0xFFFFFFFF, frame);
  EXPECT_EQ(r.takeDamage(), (std::vector<render::IntRect>{{0, 0, 100, 60}}));
}

}  // namespace

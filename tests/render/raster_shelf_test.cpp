// Rasters the cache lets go are kept packed and come back, unpacked, exactly as they were drawn:
// the same pixels, place, pieces and covered box, and no drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/packed_raster.h"
#include "render/raster.h"
#include "render/raster_cache.h"
#include "render/raster_shelf.h"
#include "render/renderer.h"
#include "render_test_util.h"

namespace {

using engine::Bitmap;
using render::PackedRaster;
using render::Raster;
using render::RasterPtr;
using rendertest::firstDifference;

// Flat fills with soft edges, as the art draws them.
std::uint32_t fill(int x, int y) {
  // One pixel in 64 along each row is half covered, the rest opaque. Alpha is never 0, so a shape
  // made only of this fill has no empty pixels.
  const std::uint32_t a = (x + y) % 64 == 0 ? 0x80u : 0xFFu;
  // The tone changes in 37 by 23 cells and is multiplied by alpha below, as premultiplied pixels
  // need: 0x40 at alpha 0x80 gives red 64 * 128 / 255 = 32 and green 16.
  const std::uint32_t c = (x / 37 + y / 23) % 3 == 0 ? 0x40u : 0x20u;
  return a << 24 | (c * a / 255) << 16 | (c * a / 510) << 8;
}
// Pixels no packer can shrink.
std::uint32_t noise(int x, int y) {
  std::uint32_t s =
      static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  s = s * 1103515245u + 12345u;
  // Folding the high bits down and multiplying again spreads the hash over the low 24 bits, the
  // ones kept as colour. Alpha stays 0xFF.
  s ^= s >> 13;
  s *= 2654435761u;
  return 0xFF000000u | (s & 0xFFFFFFu);
}

struct Shape {
  std::string name;
  int w, h;
  std::function<std::uint32_t(int, int)> pixel;
  // False where pack() must answer null instead of a packed copy.
  bool packs;
};

// Tests pick shapes 0 and 1 by index, so new ones belong at the end.
std::vector<Shape> shapes() {
  return {
      {"opaque, one block", 200, 150, fill, true},
      // Not a whole number of blocks: the last one is short.
      {"opaque, many blocks", 700, 300, fill, true},
      {"strokes in pieces", 600, 500,
       [](int x, int y) {
         // The strokes share no row or column: rows 90 to 299 between them are empty.
         if (y >= 40 && y < 90 && x >= 50 && x < 170) return fill(x, y);
         if (y >= 300 && y < 480 && x >= 400 && x < 433) return fill(x, y);
         return 0u;
       },
       true},
      {"nothing drawn", 300, 300, [](int, int) { return 0u; }, true},
      {"small noise", 60, 60, noise, true},
      {"large noise", 400, 400, noise, false},
  };
}

Bitmap draw(const Shape& s) {
  Bitmap b(s.w, s.h);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) b.at(x, y) = s.pixel(x, y);
  return b;
}

// A failed ASSERT leaves only this helper; the calling test goes on with its next check.
void expectSame(const Raster& a, const Raster& b, const std::string& what) {
  ASSERT_EQ(a.width(), b.width()) << what;
  ASSERT_EQ(a.height(), b.height()) << what;
  EXPECT_EQ(a.originX(), b.originX()) << what;
  EXPECT_EQ(a.originY(), b.originY()) << what;
  EXPECT_EQ(a.opaqueBox(), b.opaqueBox()) << what;
  EXPECT_EQ(a.inPieces(), b.inPieces()) << what;
  EXPECT_EQ(a.bytes(), b.bytes()) << what;
  // The loop below indexes both lists by the same k, so their lengths must agree first.
  ASSERT_EQ(a.pieces().size(), b.pieces().size()) << what;
  for (std::size_t k = 0; k < a.pieces().size(); ++k)
    EXPECT_EQ(a.pieces()[k].rect, b.pieces()[k].rect) << what << ", piece " << k;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixelAt(x, y) != b.pixelAt(x, y)) {
        ADD_FAILURE() << what << ": differs at " << x << ", " << y;
        // One report per raster is enough; a wrong block could otherwise log thousands of pixels.
        return;
      }
}

TEST(PackedRaster, UnpacksToTheRasterPackedAtOnceOrBlockByBlockInAnyOrder) {
  for (const Shape& s : shapes()) {
    // An origin away from 0, 0 shows whether the place survives packing as well as the pixels.
    const Raster r(draw(s), 7, -3);
    const auto packed = PackedRaster::pack(r);
    ASSERT_EQ(packed != nullptr, s.packs) << s.name;
    if (!packed) continue;
    // Noise this small is packed without having to shrink to a quarter, so the size check leaves
    // it out.
    if (s.name != "small noise") {
      EXPECT_LE(packed->bytes() * 4, r.bytes()) << s.name;
    }
    EXPECT_EQ(packed->box(), (render::IntRect{7, -3, s.w, s.h})) << s.name;
    const RasterPtr whole = packed->unpack();
    ASSERT_NE(whole, nullptr) << s.name;
    expectSame(*whole, r, s.name);
    EXPECT_NE(whole->id(), r.id()) << "a raster of its own";

    // Last block first, as workers may finish them.
    engine::Bitmap::Pixels into = packed->memory();
    // The index is unsigned, so it is tested before it is lowered: three blocks run 2, 1, 0 and
    // then stop.
    for (std::size_t i = packed->blocks(); i-- > 0;)
      ASSERT_TRUE(packed->unpackBlock(i, into)) << s.name << ", block " << i;
    EXPECT_FALSE(packed->unpackBlock(packed->blocks(), into)) << "no such block";
    // The filled memory is handed over here, so it must not be used again after this call.
    const RasterPtr stepped = packed->made(std::move(into));
    ASSERT_NE(stepped, nullptr) << s.name;
    expectSame(*stepped, r, s.name + ", block by block");
  }
  const Raster many(draw(shapes()[1]), 0, 0);
  // The division rounds up, so a short last block counts as one.
  EXPECT_EQ(PackedRaster::pack(many)->blocks(),
            (std::size_t{700} * 300 + PackedRaster::kBlockPixels - 1) / PackedRaster::kBlockPixels);
  // Memory of the wrong size is refused, not written past.
  engine::Bitmap::Pixels small(10);
  EXPECT_FALSE(PackedRaster::pack(many)->unpackBlock(0, small));
  EXPECT_EQ(PackedRaster::pack(many)->made(std::move(small)), nullptr);
}

// The raster is a temporary, so the packed copy has to hold all it needs by itself. Use only
// shapes that pack: callers read the packed copy without checking for null.
render::RasterShelf::Item itemOf(const Shape& s) {
  return {PackedRaster::pack(Raster(draw(s), 0, 0)), {0, 0, s.w, s.h}, false};
}

TEST(RasterShelf, KeepsTheMostRecentlyUsedWithinItsBudgetWhileTheirPicturesLive) {
  const Shape s = shapes()[0];
  const std::size_t one = itemOf(s).packed->bytes();
  // Room for two and a half copies: two fit, and a third pushes one out.
  render::RasterShelf shelf(2 * one + one / 2);
  std::vector<std::shared_ptr<const engine::Picture>> pics;
  pics.reserve(3);
  for (int i = 0; i < 3; ++i)
    pics.push_back(std::make_shared<engine::RectPicture>(engine::Rect{0, 0, 10, 10}, 0xFFu));
  shelf.put(pics[0], 65536, 65536, itemOf(s));
  shelf.put(pics[1], 65536, 65536, itemOf(s));
  // Looking a key up counts as using it. Without this call picture 0 would be the oldest and go in
  // place of picture 1.
  ASSERT_NE(shelf.find(pics[0], 65536, 65536), nullptr);  // now the more recent of the two
  shelf.put(pics[2], 65536, 65536, itemOf(s));
  EXPECT_EQ(shelf.count(), 2u);
  EXPECT_LE(shelf.bytes(), 2 * one + one / 2);
  EXPECT_NE(shelf.find(pics[0], 65536, 65536), nullptr);
  EXPECT_EQ(shelf.find(pics[1], 65536, 65536), nullptr) << "the least recently used stayed";
  EXPECT_NE(shelf.find(pics[2], 65536, 65536), nullptr);
  EXPECT_EQ(shelf.find(pics[2], std::int64_t{2} * 65536, 65536), nullptr)
      << "another scale is another key";

  // Put again, a key keeps only the newest; a picture that is gone takes its copies along.
  shelf.put(pics[2], 65536, 65536, itemOf(s));
  EXPECT_EQ(shelf.count(), 2u);
  // The list held the only owning reference in this test, so the picture dies here. Its copy can
  // go only if the shelf does not keep the picture alive itself.
  pics[0].reset();
  shelf.trim();
  EXPECT_EQ(shelf.count(), 1u);
  EXPECT_EQ(shelf.bytes(), one);
  // A smaller budget takes effect at once, with no put or trim needed.
  shelf.setBudget(0);
  EXPECT_EQ(shelf.count(), 0u);
  EXPECT_EQ(shelf.bytes(), 0u);
}

std::shared_ptr<const engine::Picture> blobPicture(rendertest::SceneFixture& f) {
  return f.node("Blob").childAt(0)->picture();
}

TEST(RasterShelf, ARasterTheCacheLetGoComesBackUnpackedNotDrawn) {
  rendertest::SceneFixture f;
  render::RasterCache cache;
  const auto blob = blobPicture(f);
  const RasterPtr drawn = cache.raster(blob, 2, 2);
  ASSERT_NE(drawn, nullptr);
  // Copied now, to compare with what comes back after the cache has let this raster go.
  const Bitmap pixels = drawn->bitmap();

  // Not packed yet (the app packs when it goes idle), a raster let go is simply gone.
  const RasterPtr other = cache.raster(blob, 3, 3);
  ASSERT_NE(other, nullptr);
  cache.beginFrame();
  // Asking for scale 2 in the new frame marks it as in use, so a budget of nothing drops only
  // scale 3.
  cache.raster(blob, 2, 2);
  cache.setBudget(0, 0, 0);
  ASSERT_EQ(cache.find(blob.get(), 3, 3), nullptr);
  EXPECT_EQ(cache.shelf().count(), 0u);

  // Must run while the raster is still in the cache: scale 2 is packed here and can reach the
  // shelf when it is let go.
  cache.packForShelf();
  const std::uint64_t rasterized = cache.rasterizations();
  // Nothing is asked for in this frame, so the zero budget now drops scale 2 as well.
  cache.beginFrame();
  cache.setBudget(0, 0, 0);
  ASSERT_EQ(cache.find(blob.get(), 2, 2), nullptr) << "let go";
  EXPECT_EQ(cache.shelf().count(), 1u);
  // Gives the cache room again, so the unpacked raster can stay in it.
  cache.setBudget(1u << 20, 1u << 20);
  const RasterPtr back = cache.raster(blob, 2, 2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(cache.rasterizations(), rasterized) << "drawn again";
  EXPECT_EQ(cache.unpackings(), 1u);
  EXPECT_EQ(firstDifference(back->bitmap(), pixels), "");
  EXPECT_EQ(cache.find(blob.get(), 2, 2), back) << "back in the cache";

  // A frame that fills the whole total leaves the shelf no room.
  cache.beginFrame();
  cache.raster(blob, 2, 2);
  cache.setBudget(0, 0, 0);
  // Half of the raster in use is less than the frame alone needs, so nothing of the total is left
  // for packed copies.
  cache.setTotalBudget(back->bytes() / 2);
  EXPECT_EQ(cache.shelf().count(), 0u);
  EXPECT_EQ(cache.shelf().bytes(), 0u);
}

// Four tinted copies at four scales and the plain blob: drawn side by side on first sight,
// unpacked side by side when they come back.
struct Row : rendertest::SceneFixture {
  // Borrowed pointers: the scene owns the nodes.
  std::vector<engine::Node*> copies;
  Row() {
    const auto pic = blobPicture(*this);
    for (int i = 0; i < 4; ++i) {
      auto n = std::make_unique<engine::Node>("Copy" + std::to_string(i));
      n->setPicture(pic);
      // Scales 0.5, 0.75, 1 and 1.25, so no two copies can share a raster.
      n->setScale(0.5 + 0.25 * i);
      n->setPosition(10 + 40 * i, 10);
      // Copies 1 and 3 get a tint, each its own; 0 and 2 stay plain, so both kinds of raster make
      // the round trip.
      if (i % 2) n->setTint(rendertest::tintTo(0x336699u + 0x100u * static_cast<unsigned>(i)));
      copies.push_back(&scene->addChild(std::move(n)));
    }
  }
  void show(bool on) {
    for (engine::Node* n : copies) n->setVisible(on);
  }
};

TEST(RasterShelf, AFrameOfRastersLetGoIsUnpackedWithTheSamePixels) {
  Row f;
  render::Renderer r;
  Bitmap frame;
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  const Bitmap first = frame;
  render::RasterCache& cache = r.cache();
  cache.packForShelf();

  f.show(false);
  // A frame without the copies has to come first, since rasters used by the current frame outlast
  // a zero budget.
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  cache.setBudget(0, 0, 0);  // the hidden copies' rasters go
  // Copy 0 is untinted at scale 0.5, so its plain raster shows whether the budget took effect.
  ASSERT_EQ(cache.find(blobPicture(f).get(), 0.5, 0.5), nullptr);
  ASSERT_GE(cache.shelf().count(), 4u);
  cache.setBudget(8u << 20, 8u << 20);

  // Read after the hiding frame, so the checks below count only the work of the frame that shows
  // the copies again.
  const std::uint64_t rasterized = cache.rasterizations(), unpacked = cache.unpackings();
  f.show(true);
  r.draw(*f.scene, 200, 120, 0xFFFFFFFF, frame);
  EXPECT_EQ(cache.rasterizations(), rasterized) << "a copy let go was drawn again";
  // At least one unpacking for each of the four copies.
  EXPECT_GE(cache.unpackings(), unpacked + 4);
  EXPECT_EQ(firstDifference(frame, first), "");
  // This renderer has an empty cache and shelf, so it draws everything itself and gives a
  // reference that owes nothing to packing.
  render::Renderer fresh;
  EXPECT_EQ(firstDifference(frame, fresh.capture(*f.scene, 200, 120)), "");
}

}  // namespace

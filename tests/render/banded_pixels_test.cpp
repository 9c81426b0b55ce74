// Large rasters are tinted and resized in bands side by side: the pixels are those of one pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>

#include "render/color_transform_apply.h"
#include "render/nearest_resize.h"
#include "render/raster.h"

namespace {

// Every kind of pixel somewhere: see-through, faint, opaque, odd colours.
engine::Bitmap noise(int w, int h) {
  // The seed is fixed, so a given size yields the same pixels on each run and a failure can be
  // repeated.
  engine::Bitmap b(w, h);
  std::uint32_t s = 12345;
  for (auto& p : b.pixels) {
    s = s * 1103515245u + 12345u;
    // An alpha divisible by 4 becomes 0, so 252 turns see-through while 255 stays opaque.
    const std::uint32_t a = (s >> 24) % 4 == 0 ? 0 : (s >> 24);
    // The remainder keeps each channel at or below alpha, as premultiplied pixels need: with alpha
    // 9 a channel falls in 0 to 9.
    auto c = [a](std::uint32_t v) { return a == 0 ? 0u : v % (a + 1); };
    p = a << 24 | c(s >> 3) << 16 | c(s >> 11) << 8 | c(s >> 17);
  }
  return b;
}

TEST(BandedPixels, ALargeTintedCopyIsTheOnePassTint) {
  // Odd sizes, so that the bands do not split evenly; wide and tall.
  for (auto [w, h] : {std::pair{1021, 997}, {3001, 251}, {97, 9001}}) {
    const render::Raster base(noise(w, h), 5, -7);
    // The first transform leaves alpha alone; the second maps alpha a to a * 0.5 + 40, so even
    // see-through pixels come out with alpha 40.
    for (const engine::ColorTransform& t : {engine::ColorTransform{0.2, 0.7, 1.0, 1, 30, -20, 5, 0},
                                            engine::ColorTransform{1, 1, 1, 0.5, 0, 0, 0, 40}}) {
      const render::RasterPtr copy = render::tintedCopy(base, t);
      ASSERT_TRUE(copy);
      EXPECT_EQ(copy->originX(), 5);
      EXPECT_EQ(copy->originY(), -7);
      std::vector<std::uint32_t> want(base.bitmap().pixels.size());
      // One call over the whole array is the reference. The match must be exact, as a pixel's
      // result may not depend on where a band starts.
      render::applyColorTransform(base.bitmap().pixels.data(), want.data(), want.size(), t);
      ASSERT_EQ(copy->bitmap().pixels.size(), want.size());
      EXPECT_TRUE(std::equal(want.begin(), want.end(), copy->bitmap().pixels.begin()))
          << w << "x" << h;
    }
  }
}

TEST(BandedPixels, ALargeResizeIsTheOnePassResize) {
  const render::Raster src(noise(401, 313), -3, 11);
  struct Case {
    double fx, fy;
    render::Clip clip;
  } cases[] = {{3, 3, {}}, {2.7, 1.3, {}}, {0.9, 4.1, {-100, 50, 900, 1200}}};
  for (const Case& c : cases) {
    const render::RasterPtr banded = render::resampleNearest(src, c.fx, c.fy, c.clip);
    render::NearestResize one(src, c.fx, c.fy, c.clip);
    // All rows go in a single call, and before finish() hands over the raster.
    one.fillRows(0, one.height());
    const render::RasterPtr whole = one.finish();
    ASSERT_TRUE(banded && whole);
    EXPECT_EQ(banded->originX(), whole->originX());
    EXPECT_EQ(banded->originY(), whole->originY());
    // Equal pixel vectors alone would not tell a 2 x 6 raster from a 3 x 4 one, so the sides are
    // compared first.
    ASSERT_EQ(banded->width(), whole->width());
    ASSERT_EQ(banded->height(), whole->height());
    EXPECT_TRUE(banded->bitmap().pixels == whole->bitmap().pixels) << c.fx << " x " << c.fy;
  }
}

}  // namespace

namespace {

// A raster nothing else holds gives its pixels to its tint; one held elsewhere is copied.
TEST(BandedPixels, ATintTakesThePixelsOfARasterNothingElseHolds) {
  const engine::ColorTransform t{0.2, 0.7, 1.0, 1, 30, -20, 5, 0};
  const engine::ColorTransform fade{1, 1, 1, 0.5, 0, 0, 0, 0};
  for (const engine::ColorTransform& tint : {t, fade}) {
    auto base = std::make_shared<render::Raster>(noise(613, 509), 2, 3);
    // Made while base still holds the plain pixels, since the last call below overwrites them.
    const render::RasterPtr want = render::tintedCopy(*base, tint);
    const std::uint64_t plainId = base->id();
    const std::uint32_t* pixels = base->bitmap().pixels.data();

    render::RasterPtr kept = base;  // held elsewhere too (the cache): a copy
    const render::RasterPtr copy = render::tintedInstead(kept, tint);
    EXPECT_NE(copy.get(), base.get());
    EXPECT_EQ(base->id(), plainId);
    EXPECT_TRUE(copy->bitmap().pixels == want->bitmap().pixels);
    // Leaves base as the only holder, which the next call depends on.
    kept.reset();

    // The move matters: a reference left in base would count as another holder and force a copy.
    const render::RasterPtr own = render::tintedInstead(std::move(base), tint);
    EXPECT_EQ(own->bitmap().pixels.data(), pixels) << "copied though nothing else held it";
    EXPECT_NE(own->id(), plainId) << "new pixels under the plain raster's id";
    EXPECT_TRUE(own->bitmap().pixels == want->bitmap().pixels);
    // Fading takes alpha 255 to 128, so a box worked out before the tint may no longer fit the
    // pixels.
    const auto a = own->opaqueBox(), b = want->opaqueBox();
    EXPECT_EQ(std::tie(a.x, a.y, a.w, a.h), std::tie(b.x, b.y, b.w, b.h));
  }
}

}  // namespace

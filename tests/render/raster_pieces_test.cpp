// A raster kept in pieces (only what it covers) draws, hit-tests, resizes and tints exactly as
// the same pixels kept whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/color_transform_apply.h"
#include "render/compositor.h"
#include "render/nearest_resize.h"
#include "render/raster.h"

namespace {

using engine::Bitmap;
using engine::ColorTransform;
using render::IntRect;
using render::Raster;
using render::RasterPtr;

// A premultiplied pixel of any alpha from a hash of its place, never 0 (a covered pixel).
std::uint32_t inked(int x, int y, bool full = false) {
  std::uint32_t s =
      static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  s = s * 1103515245u + 12345u;
  const std::uint32_t a = full ? 255u : 1 + (s >> 24) % 255;
  auto c = [a](std::uint32_t v) { return v % (a + 1); };
  return a << 24 | c(s >> 3) << 16 | c(s >> 11) << 8 | c(s >> 17);
}

struct Shape {
  std::string name;
  int w, h;
  std::function<std::uint32_t(int, int)> pixel;
  bool inPieces;  // what the raster should choose
};

std::vector<Shape> shapes() {
  return {
      // Two strokes far apart, bands with nothing between them.
      {"empty bands", 400, 300,
       [](int x, int y) {
         if (y >= 40 && y < 61 && x >= 50 && x < 170) return inked(x, y);
         if (y >= 200 && y < 231 && x >= 300 && x < 333) return inked(x, y);
         return 0u;
       },
       true},
      {"one covered pixel", 400, 300,
       [](int x, int y) { return x == 123 && y == 177 ? inked(x, y) : 0u; }, true},
      {"nothing covered", 500, 300, [](int, int) { return 0u; }, true},
      // A diagonal stroke from corner to corner: pieces touch every edge.
      {"covered edges", 512, 480,
       [](int x, int y) {
         const int on = x * 480 / 512;
         return y >= on - 3 && y <= on + 3 ? inked(x, y) : 0u;
       },
       true},
      // An opaque block over half of it, a thin leg below: pieces with a fully covered box.
      {"opaque body", 400, 400,
       [](int x, int y) {
         if (x < 320 && y < 260) return inked(x, y, x > 2 && y > 2);
         if (x < 40) return inked(x, y, true);
         return 0u;
       },
       true},
      // Two strands far apart: each band keeps two pieces, not the gap between them.
      {"two strands", 420, 300,
       [](int x, int y) { return (x >= 20 && x < 70) || (x >= 350 && x < 395) ? inked(x, y) : 0u; },
       true},
      // A ring: bands split round its hole in the middle, whole at the top and the bottom.
      {"ring", 360, 360,
       [](int x, int y) {
         const int dx = x - 180, dy = y - 175, d = dx * dx + dy * dy;
         return d >= 120 * 120 && d < 170 * 170 ? inked(x, y) : 0u;
       },
       true},
      // Two strokes leaning towards each other, then apart: the gap moves from band to band,
      // so joined pieces of the two sides would overlap.
      {"wandering gap", 500, 400,
       [](int x, int y) {
         const int lean = y < 200 ? y : 400 - y;
         const int a = 40 + lean, b = 440 - lean;
         return (x >= a && x < a + 30) || (x >= b && x < b + 25) ? inked(x, y) : 0u;
       },
       true},
      {"opaque", 300, 300, [](int x, int y) { return inked(x, y, true); }, false},
      {"too small to cut", 100, 100, [](int x, int y) { return x == y ? inked(x, y) : 0u; }, false},
  };
}

Bitmap draw(const Shape& s) {
  Bitmap b(s.w, s.h);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) b.at(x, y) = s.pixel(x, y);
  return b;
}

// The same pixels, kept whole, with the same covered box (so the compositor takes the same
// steps).
RasterPtr wholeTwin(const Raster& r) {
  return std::make_shared<Raster>(r.bitmap(), r.originX(), r.originY(), r.opaqueBox());
}

void expectSamePixels(const Raster& a, const Raster& b, const std::string& what) {
  ASSERT_EQ(a.width(), b.width()) << what;
  ASSERT_EQ(a.height(), b.height()) << what;
  EXPECT_EQ(a.originX(), b.originX()) << what;
  EXPECT_EQ(a.originY(), b.originY()) << what;
  EXPECT_EQ(a.opaqueBox(), b.opaqueBox()) << what;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixelAt(x, y) != b.pixelAt(x, y)) {
        ADD_FAILURE() << what << ": differs at " << x << ", " << y;
        return;
      }
  EXPECT_TRUE(a.bitmap().pixels == b.bitmap().pixels) << what;
}

TEST(RasterPieces, KeepsOnlyWhatItCoversAndReadsBackEveryPixel) {
  for (const Shape& s : shapes()) {
    const Bitmap pixels = draw(s);
    const Raster r(pixels, 3, -5);
    EXPECT_EQ(r.inPieces(), s.inPieces) << s.name;
    EXPECT_EQ(r.width(), s.w);
    EXPECT_EQ(r.height(), s.h);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        ASSERT_EQ(r.pixelAt(x, y), pixels.at(x, y)) << s.name << " at " << x << ", " << y;
    EXPECT_TRUE(r.bitmap().pixels == pixels.pixels) << s.name;
    // Every covered pixel lies in a piece, and pieces do not overlap.
    std::vector<int> holders(static_cast<std::size_t>(s.w) * s.h, 0);
    for (const Raster::Piece& p : r.pieces())
      for (int y = p.rect.y; y < p.rect.bottom(); ++y)
        for (int x = p.rect.x; x < p.rect.right(); ++x) ++holders[y * s.w + x];
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        ASSERT_LE(holders[y * s.w + x], 1) << s.name;
        if (pixels.at(x, y)) {
          ASSERT_EQ(holders[y * s.w + x], 1) << s.name << " " << x << "," << y;
        }
      }
    // The covered box holds only fully covered pixels.
    const IntRect& box = r.opaqueBox();
    for (int y = box.y; y < box.bottom(); ++y)
      for (int x = box.x; x < box.right(); ++x) ASSERT_EQ(r.alphaAt(x, y), 0xFF) << s.name;
  }
  const Raster body(draw(shapes()[4]), 0, 0);
  EXPECT_GT(body.opaqueBox().area(), 300 * 200) << "pieces keep finding the covered body";
  // Two strands keep about what they cover, not the gap between them, whole or resized.
  const Raster strands(draw(shapes()[5]), 0, 0);
  EXPECT_LT(strands.bytes(), 300u * 120 * 4);
  EXPECT_LT(render::resampleNearest(strands, 2, 2)->bytes(), 600u * 240 * 4);
}

TEST(RasterPieces, CompositeLikeTheWholeRaster) {
  for (const Shape& s : shapes()) {
    const RasterPtr pieces = std::make_shared<Raster>(draw(s), 2, 1);
    const RasterPtr whole = wholeTwin(*pieces);
    ASSERT_FALSE(whole->inPieces());
    // Over a backdrop, partly off the target, under a translucent layer; and on its own as the
    // bottom layer, where its covered box is copied instead of blended.
    const int W = 460, H = 420;
    for (const IntRect at :
         {IntRect{10, 7, s.w, s.h}, IntRect{-37, 90, s.w, s.h}, IntRect{200, -150, s.w, s.h}}) {
      auto list = [&](const RasterPtr& r, bool backdrop) {
        std::vector<render::Layer> l;
        if (backdrop) {
          render::Layer b;
          b.solid = 0xFF336699u;
          b.rect = {0, 0, W, H};
          l.push_back(b);
        }
        render::Layer m;
        m.raster = r.get();
        m.rasterId = r->id();
        m.x = at.x;
        m.y = at.y;
        m.rect = at.intersected({0, 0, W, H});
        l.push_back(m);
        render::Layer top;
        top.solid = 0x40FF8000u;
        top.rect = {100, 100, 50, 300};
        l.push_back(top);
        return l;
      };
      for (bool backdrop : {true, false})
        for (const IntRect region : {IntRect{0, 0, W, H}, IntRect{50, 30, 211, 97}}) {
          Bitmap a(W, H, 0xFF010203u), b(W, H, 0xFF010203u);
          render::composite(list(pieces, backdrop), region, 0xFFFFFFFFu, a);
          render::composite(list(whole, backdrop), region, 0xFFFFFFFFu, b);
          EXPECT_TRUE(a.pixels == b.pixels)
              << s.name << " at " << at.x << "," << at.y << (backdrop ? " over" : " alone");
        }
    }
  }
}

TEST(RasterPieces, ResizeLikeTheWholeRaster) {
  struct Case {
    double fx, fy;
    render::Clip clip;
  } cases[] = {{2, 2, {}},
               {3.3, 1.7, {}},
               {0.5, 0.5, {}},
               {0.37, 2.9, {}},
               {2, 2, {100, 150, 600, 500}},
               {4, 4, {-50, 400, 2000, 700}}};
  for (const Shape& s : shapes()) {
    const Raster pieces(draw(s), -4, 9);
    const RasterPtr whole = wholeTwin(pieces);
    for (const Case& c : cases) {
      const RasterPtr a = render::resampleNearest(pieces, c.fx, c.fy, c.clip);
      const RasterPtr b = render::resampleNearest(*whole, c.fx, c.fy, c.clip);
      ASSERT_TRUE(a && b);
      expectSamePixels(*a, *b, s.name + " x" + std::to_string(c.fx));
      EXPECT_FALSE(b->inPieces());
    }
  }
  // A mostly empty part stays in pieces when it grows.
  const Raster pieces(draw(shapes()[0]), 0, 0);
  EXPECT_TRUE(render::resampleNearest(pieces, 2, 2)->inPieces());
}

TEST(RasterPieces, TintLikeTheWholeRaster) {
  const struct {
    const char* name;
    ColorTransform t;
    bool staysInPieces;
  } tints[] = {
      {"colour", ColorTransform{0.2, 0.7, 1.0, 1, 30, -20, 5, 0}, true},
      {"fade", ColorTransform{1, 1, 1, 0.5, 0, 0, 0, 0}, true},
      {"gone", ColorTransform{1, 1, 1, 0, 0, 0, 0, 0}, true},
      // Transparent pixels show: nothing may be left out.
      {"veil", ColorTransform{1, 1, 1, 0.5, 0, 0, 0, 40}, false},
  };
  for (const Shape& s : shapes()) {
    const Bitmap pixels = draw(s);
    for (const auto& tint : tints) {
      const std::string what = s.name + ", " + tint.name;
      Bitmap want = pixels;
      render::applyColorTransform(want.pixels.data(), want.pixels.data(), want.pixels.size(),
                                  tint.t);
      const RasterPtr wantRaster = std::make_shared<Raster>(want, 1, 2);

      const Raster base(pixels, 1, 2);
      const RasterPtr copy = render::tintedCopy(base, tint.t);
      expectSamePixels(*copy, *wantRaster, what + " (copy)");
      if (base.inPieces()) {
        EXPECT_EQ(copy->inPieces(), tint.staysInPieces) << what;
      }

      // Tinted in its own pixels when nothing else holds it.
      auto own = std::make_shared<Raster>(pixels, 1, 2);
      const std::uint64_t plain = own->id();
      const RasterPtr mine = render::tintedInstead(std::move(own), tint.t);
      EXPECT_NE(mine->id(), plain) << what;
      expectSamePixels(*mine, *wantRaster, what + " (own pixels)");
      const RasterPtr whole = wholeTwin(*mine);
      Bitmap a(s.w + 4, s.h + 4), b(s.w + 4, s.h + 4);
      auto one = [&](const RasterPtr& r) {
        render::Layer l;
        l.raster = r.get();
        l.rasterId = r->id();
        l.x = l.y = 2;
        l.rect = {2, 2, s.w, s.h};
        return std::vector<render::Layer>{l};
      };
      render::composite(one(mine), {0, 0, s.w + 4, s.h + 4}, 0xFF808080u, a);
      render::composite(one(whole), {0, 0, s.w + 4, s.h + 4}, 0xFF808080u, b);
      EXPECT_TRUE(a.pixels == b.pixels) << what << " (drawn)";
    }
  }
}

TEST(RasterPieces, AMostlyEmptyLargeRasterHoldsFarLessThanItsSize) {
  const std::size_t before = Raster::liveBytes();
  {
    Bitmap b(2000, 2000);
    for (int y = 900; y < 1000; ++y)
      for (int x = 1200; x < 1300; ++x) b.at(x, y) = inked(x, y);
    const Raster r(std::move(b), 0, 0);
    ASSERT_TRUE(r.inPieces());
    const std::size_t whole = 2000u * 2000u * 4u;
    EXPECT_LT(r.bytes(), whole / 100);
    EXPECT_GE(r.bytes(), 100u * 100u * 4u);
    EXPECT_EQ(Raster::liveBytes() - before, r.bytes()) << "the pixels drawn into went at once";
    const RasterPtr tinted = render::tintedCopy(r, ColorTransform{0.5, 0.5, 0.5, 1, 9, 9, 9, 0});
    EXPECT_EQ(tinted->bytes(), r.bytes());
    EXPECT_EQ(Raster::liveBytes() - before, 2 * r.bytes());
  }
  EXPECT_EQ(Raster::liveBytes(), before);
}

}  // namespace

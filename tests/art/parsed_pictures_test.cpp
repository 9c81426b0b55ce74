#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "art/art_library.h"
#include "art/parsed_handles.h"
#include "art/svg_picture.h"

namespace {

using art::ParsedHandles;
using art::SvgPicture;

// Shapes where drawing in bands could go wrong: a gradient across the rows, translucent groups
// (drawn through scratch surfaces) across the bands' edges, a clip, and a mirrored copy.
constexpr const char* kArt =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:doll="urn:dollmaker:art">
<defs>
  <linearGradient id="g" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="#f80"/><stop offset="1" stop-color="#08f"/></linearGradient>
  <clipPath id="c" clipPathUnits="userSpaceOnUse"><circle cx="60" cy="60" r="45"/></clipPath>
</defs>
<g id="Rich" doll:kind="picture">
  <rect x="4" y="6" width="110" height="130" fill="url(#g)"/>
  <g opacity="0.6"><circle cx="50" cy="70" r="30" fill="#fff" stroke="#222" stroke-width="4"/></g>
  <g opacity="0.8"><rect x="30" y="40" width="50" height="60" rx="9" fill="#3a3" stroke="#030" stroke-width="3"/></g>
  <g clip-path="url(#c)"><rect x="0" y="0" width="120" height="60" fill="#a0a" fill-opacity="0.7"/></g>
  <g transform="matrix(-1 0 0 1 150 0)"><path d="M 20 100 Q 40 120 70 104 L 60 130 Z" fill="#fd0"/></g>
</g>
<g id="Small" doll:kind="picture"><rect x="1" y="1" width="8" height="5" fill="#123456"/></g>
<g id="Other" doll:kind="picture"><circle cx="10" cy="10" r="9" fill="#654321"/></g>
</svg>)svg";

struct Pictures : testing::Test {
  std::unique_ptr<art::ArtLibrary> lib = art::ArtLibrary::loadString(kArt, "bands.svg");
  std::size_t budgetBefore = ParsedHandles::shared().budget();
  ~Pictures() override { ParsedHandles::shared().setBudget(budgetBefore); }

  std::shared_ptr<const SvgPicture> picture(const char* name) {
    auto p = std::dynamic_pointer_cast<const SvgPicture>(lib->find(name)->picture);
    EXPECT_NE(p, nullptr) << name;
    return p;
  }
};

// The part of `p` at (sx, sy) drawn in bands of `rows` rows, one after the other.
engine::Bitmap::Pixels inBands(const SvgPicture& p, double sx, double sy,
                               const SvgPicture::PixelRect& part, int rows) {
  engine::Bitmap::Pixels px(static_cast<std::size_t>(part.w) * part.h);
  for (int y = 0; y < part.h; y += rows)
    EXPECT_TRUE(p.drawRows(sx, sy, part, y, std::min(rows, part.h - y),
                           px.data() + static_cast<std::size_t>(y) * part.w));
  return px;
}

// The largest difference of one channel between two rasters of one size, and in how many pixels
// they differ.
std::pair<int, int> difference(const engine::Bitmap::Pixels& a, const engine::Bitmap::Pixels& b) {
  int most = 0, pixels = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    ++pixels;
    for (int shift = 0; shift < 32; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                                     static_cast<int>((b[i] >> shift) & 0xff)));
  }
  return {most, pixels};
}

TEST_F(Pictures, AHandleLetGoAndParsedAgainDrawsTheSamePixels) {
  auto rich = picture("Rich");
  const SvgPicture::Raster kept = rich->rasterize(1.75, 1.75);
  ASSERT_FALSE(kept.bitmap.empty());
  EXPECT_EQ(ParsedHandles::shared().keptCount(rich.get()), 1u) << "the measured handle draws";
  const SvgPicture::PixelRect all = rich->extent(1.75, 1.75);
  const auto keptRows = inBands(*rich, 1.75, 1.75, all, all.h);
  const engine::Rect bounds = rich->bounds();

  ParsedHandles::shared().setBudget(0);
  EXPECT_EQ(ParsedHandles::shared().keptCount(rich.get()), 0u);
  EXPECT_EQ(rich->bounds(), bounds) << "the bounds stay";
  const SvgPicture::Raster again = rich->rasterize(1.75, 1.75);
  EXPECT_EQ(ParsedHandles::shared().keptCount(rich.get()), 0u) << "nothing kept past the budget";
  EXPECT_EQ(again.originX, kept.originX);
  EXPECT_EQ(again.originY, kept.originY);
  EXPECT_EQ(again.bitmap.pixels, kept.bitmap.pixels);
  EXPECT_EQ(inBands(*rich, 1.75, 1.75, all, all.h), keptRows);
}

TEST_F(Pictures, OnlyTheRecentlyDrawnAreKeptWithinTheBudget) {
  auto rich = picture("Rich"), small = picture("Small"), other = picture("Other");
  auto cost = [](const SvgPicture& p) { return ParsedHandles::costOf(p.document().size()); };
  ParsedHandles::shared().setBudget(cost(*small) + cost(*other));
  small->rasterize(1, 1);
  other->rasterize(1, 1);
  EXPECT_EQ(ParsedHandles::shared().keptCount(small.get()), 1u);
  EXPECT_EQ(ParsedHandles::shared().keptCount(other.get()), 1u);
  small->rasterize(2, 2);  // now the more recently drawn of the two
  ParsedHandles::shared().setBudget(cost(*small) + cost(*other) - 1);
  EXPECT_EQ(ParsedHandles::shared().keptCount(small.get()), 1u);
  EXPECT_EQ(ParsedHandles::shared().keptCount(other.get()), 0u) << "the least recently drawn go";
  ParsedHandles::shared().setBudget(cost(*rich) - 1);
  EXPECT_FALSE(rich->rasterize(1, 1).bitmap.empty());
  EXPECT_EQ(ParsedHandles::shared().keptCount(rich.get()), 0u) << "alone over the budget";
  EXPECT_LE(ParsedHandles::shared().keptBytes(), cost(*rich) - 1);

  ParsedHandles::shared().setBudget(cost(*small));
  small->rasterize(1, 1);
  ASSERT_EQ(ParsedHandles::shared().keptCount(small.get()), 1u);
  const SvgPicture* gone = small.get();
  small.reset();
  lib.reset();  // the picture goes, and its handle with it
  EXPECT_EQ(ParsedHandles::shared().keptCount(gone), 0u);
  EXPECT_EQ(ParsedHandles::shared().keptBytes(), 0u);
}

TEST_F(Pictures, MeasuredAheadAHandleIsKeptOnlyWhereThereIsRoomAndGoesFirst) {
  auto rich = picture("Rich"), small = picture("Small"), other = picture("Other");
  auto cost = [](const SvgPicture& p) { return ParsedHandles::costOf(p.document().size()); };
  ASSERT_GT(cost(*small), cost(*other));
  ParsedHandles::shared().setBudget(cost(*rich) + cost(*other));
  rich->rasterize(1, 1);  // drawn lately
  small->measureAhead();  // no room beside it: not kept, and the drawn one stays
  EXPECT_EQ(small->bounds(), (engine::Rect{1, 1, 8, 5}));
  EXPECT_EQ(ParsedHandles::shared().keptCount(small.get()), 0u);
  EXPECT_EQ(ParsedHandles::shared().keptCount(rich.get()), 1u);
  other->measureAhead();  // room: kept, as the least recently used
  EXPECT_EQ(ParsedHandles::shared().keptCount(other.get()), 1u);
  ParsedHandles::shared().setBudget(cost(*rich));
  EXPECT_EQ(ParsedHandles::shared().keptCount(other.get()), 0u) << "the one measured ahead goes";
  EXPECT_EQ(ParsedHandles::shared().keptCount(rich.get()), 1u);
  EXPECT_FALSE(small->rasterize(1, 1).bitmap.empty()) << "parsed again to draw";
}

TEST_F(Pictures, BandsDrawnSideBySideEqualTheWholeRaster) {
  auto rich = picture("Rich");
  struct Case {
    double sx, sy;
    int rows;
  } cases[] = {{1, 1, 16}, {2, 2, 7}, {1.5, 2.25, 33}, {3, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "scale " << c.sx << " x " << c.sy << ", " << c.rows << " rows a band");
    const SvgPicture::PixelRect all = rich->extent(c.sx, c.sy);
    const SvgPicture::Raster whole = rich->rasterize(c.sx, c.sy);
    ASSERT_EQ(whole.bitmap.pixels.size(), static_cast<std::size_t>(all.w) * all.h);
    EXPECT_EQ(inBands(*rich, c.sx, c.sy, all, all.h), whole.bitmap.pixels) << "one band";

    // Every band on a thread of its own, several handles of one picture drawing at once.
    engine::Bitmap::Pixels px(whole.bitmap.pixels.size());
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int y = 0; y < all.h; y += c.rows)
      threads.emplace_back([&, y] {
        if (!rich->drawRows(c.sx, c.sy, all, y, std::min(c.rows, all.h - y),
                            px.data() + static_cast<std::size_t>(y) * all.w))
          ++failed;
      });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_LE(ParsedHandles::shared().keptCount(rich.get()), 2u) << "a few kept, not one a band";
    EXPECT_GE(ParsedHandles::shared().keptCount(rich.get()), 1u);
    EXPECT_EQ(px, inBands(*rich, c.sx, c.sy, all, c.rows)) << "one after the other";
    // cairo fills some edges of a shape cut by a band by another method than the whole shape:
    // a unit at most, in a few pixels. The translucent groups, drawn through scratch surfaces
    // of the band's reach, show whole in each band.
    const auto [most, pixels] = difference(px, whole.bitmap.pixels);
    EXPECT_LE(most, 1);
    EXPECT_LT(pixels, static_cast<int>(px.size() / 50));
  }
  // A part of the whole, as a large picture is drawn where it shows.
  const SvgPicture::PixelRect part{40, 50, 90, 120};
  const SvgPicture::Raster cut = rich->rasterize(2, 2, part);
  EXPECT_EQ(inBands(*rich, 2, 2, part, part.h), cut.bitmap.pixels);
  EXPECT_LE(difference(inBands(*rich, 2, 2, part, 25), cut.bitmap.pixels).first, 1);
  // Mirrored, in one band.
  auto other = picture("Other");
  const SvgPicture::PixelRect mirrored = other->extent(-2, 1.5);
  EXPECT_EQ(inBands(*other, -2, 1.5, mirrored, mirrored.h),
            other->rasterize(-2, 1.5).bitmap.pixels);
}

TEST_F(Pictures, BandsOutsideThePartOrOfAnUnreadablePictureDrawNothing) {
  auto small = picture("Small");
  const SvgPicture::PixelRect all = small->extent(1, 1);
  engine::Bitmap::Pixels px(static_cast<std::size_t>(all.w) * all.h);
  EXPECT_FALSE(small->drawRows(1, 1, all, all.h - 1, 2, px.data()));
  EXPECT_FALSE(small->drawRows(1, 1, all, -1, 1, px.data()));
  EXPECT_FALSE(small->drawRows(0, 1, all, 0, 1, px.data()));
  EXPECT_FALSE(small->drawRows(1, 1, all, 0, 1, nullptr));
  testing::internal::CaptureStderr();
  SvgPicture broken("<svg xmlns='http://www.w3.org/2000/svg'><rect", "broken.svg", 3);
  EXPECT_FALSE(broken.drawRows(1, 1, {0, 0, 4, 4}, 0, 4, px.data()));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(px.begin(), px.end(), 0u), static_cast<long>(px.size()));
}

// Many threads drawing the same pictures while the budget keeps letting handles go: each draws
// what one thread alone draws.
TEST_F(Pictures, DrawingFromManyThreadsWhileHandlesComeAndGo) {
  auto rich = picture("Rich"), other = picture("Other");
  const engine::Bitmap::Pixels want = rich->rasterize(1.5, 1.5).bitmap.pixels;
  const engine::Bitmap::Pixels wantOther = other->rasterize(3, 3).bitmap.pixels;
  ParsedHandles::shared().setBudget(ParsedHandles::costOf(rich->document().size()) + 1);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 6; ++i) {
        if ((t + i) % 2 ? rich->rasterize(1.5, 1.5).bitmap.pixels != want
                        : other->rasterize(3, 3).bitmap.pixels != wantOther)
          ++wrong;
        if (i == 3 && t == 0) ParsedHandles::shared().setBudget(0);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(ParsedHandles::shared().keptCount(), 0u);
}

}  // namespace

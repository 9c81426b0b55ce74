/*
 * Tests how a picture node of the art turns into pixels: parsed on first use, measured in its own
 * coordinates, then rasterized at a given scale into premultiplied ARGB. Most tests load a small
 * library, fetch a picture by node name through pictureOf and compare bounds, origin and pixels
 * with numbers worked out by hand. The rest cover input that cannot be drawn, which gives empty
 * results and a message naming file and line, and style sheets that must reach each picture.
 */
#include "art/svg_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "art/art_library.h"
#include "art/load_error.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

const fs::path kArt = fs::path(DOLL_FIXTURES) / "art";

// Null if the node is missing, has no picture or has one of another type. The check is an EXPECT
// because ASSERT needs a function returning void, hence the second test of `d` in the return.
std::shared_ptr<const art::SvgPicture> pictureOf(const art::ArtLibrary& lib, const char* name) {
  const engine::NodeDef* d = lib.find(name);
  EXPECT_NE(d, nullptr) << name;
  return d ? std::dynamic_pointer_cast<const art::SvgPicture>(d->picture) : nullptr;
}

// Counts the pixels of a raster that equal argb.
int countPixels(const engine::Bitmap& b, std::uint32_t argb) {
  int n = 0;
  for (std::uint32_t p : b.pixels) n += p == argb;
  return n;
}

TEST(SvgPictureTest, ParsesLazilyOnFirstBounds) {
  auto lib = art::ArtLibrary::load(kArt / "pictures.svg");
  auto red = pictureOf(*lib, "Red");
  ASSERT_NE(red, nullptr);
  EXPECT_FALSE(red->parsed());
  EXPECT_EQ(red->bounds(), (engine::Rect{10, 20, 30, 40}));
  EXPECT_TRUE(red->parsed());
  EXPECT_FALSE(pictureOf(*lib, "HalfBlue")->parsed());  // only the one asked for
  lib->parseAllPictures();
  EXPECT_TRUE(pictureOf(*lib, "HalfBlue")->parsed());
}

TEST(SvgPictureTest, RasterCoversTheScaledInkAtWholePixels) {
  auto lib = art::ArtLibrary::load(kArt / "pictures.svg");
  auto red = pictureOf(*lib, "Red");
  // The origin is the scaled left and top edge rounded down, and the size reaches to the right and
  // bottom edge rounded up. At 0.5 x 2 the ink 10..40 by 20..60 becomes 5..20 by 40..120: origin
  // 5,40 and size 15 x 80.
  struct Case {
    double sx, sy;
    int originX, originY, width, height;
  } cases[] = {
      {1, 1, 10, 20, 30, 40},
      {2, 2, 20, 40, 60, 80},
      {0.5, 2, 5, 40, 15, 80},
      {0.25, 0.25, 2, 5, 8, 10},  // 2.5..10 and 5..15: partly covered edge pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.sx << " x " << c.sy);
    art::SvgPicture::Raster r = red->rasterize(c.sx, c.sy);
    EXPECT_EQ(r.originX, c.originX);
    EXPECT_EQ(r.originY, c.originY);
    ASSERT_EQ(r.bitmap.width, c.width);
    ASSERT_EQ(r.bitmap.height, c.height);
    ASSERT_EQ(r.bitmap.pixels.size(), std::size_t(c.width) * c.height);
    EXPECT_EQ(r.bitmap.at(c.width / 2, c.height / 2), 0xffff0000u);
    // The last pixel must hold some ink, which catches a raster that is one column or row too
    // large.
    EXPECT_EQ(r.bitmap.at(c.width - 1, c.height - 1) >> 24 != 0, true);
  }
  // Whole-pixel scales: every pixel is solid red, no soft edge.
  for (double s : {1.0, 2.0}) {
    art::SvgPicture::Raster r = red->rasterize(s, s);
    EXPECT_EQ(countPixels(r.bitmap, 0xffff0000u), r.bitmap.width * r.bitmap.height) << s;
  }
  // At a quarter the left column is half covered: premultiplied, so red is halved too.
  art::SvgPicture::Raster quarter = red->rasterize(0.25, 0.25);
  // Column 0 covers x 2 to 3 while the ink starts at 2.5, so alpha is about half of 255. Row 4 is
  // away from the top and bottom edges, so they have no part in it.
  std::uint32_t edge = quarter.bitmap.at(0, 4);
  EXPECT_NEAR(double(edge >> 24), 128, 2);
  EXPECT_EQ((edge >> 16) & 0xff, edge >> 24);
}

TEST(SvgPictureTest, PixelsArePremultiplied) {
  auto lib = art::ArtLibrary::load(kArt / "pictures.svg");
  auto blue = pictureOf(*lib, "HalfBlue");  // fill-opacity 0.5 set on the picture node
  EXPECT_EQ(blue->bounds(), (engine::Rect{0, 0, 4, 4}));
  art::SvgPicture::Raster r = blue->rasterize(1, 1);
  ASSERT_EQ(r.bitmap.width, 4);
  std::uint32_t p = r.bitmap.at(1, 1);
  EXPECT_NEAR(double(p >> 24), 128, 1);
  EXPECT_EQ(p & 0xff, p >> 24);  // blue equals alpha
  // Covers green and red in one go: the shift drops blue and the mask drops alpha.
  EXPECT_EQ((p >> 8) & 0xffff, 0u);
}

TEST(SvgPictureTest, EmptyAndDegenerateRasters) {
  auto lib = art::ArtLibrary::load(kArt / "pictures.svg");
  auto empty = pictureOf(*lib, "Empty");
  EXPECT_TRUE(empty->bounds().empty());
  EXPECT_TRUE(empty->rasterize(1, 1).bitmap.empty());
  EXPECT_TRUE(empty->error().empty());
  auto red = pictureOf(*lib, "Red");
  EXPECT_TRUE(red->rasterize(0, 1).bitmap.empty());
  EXPECT_TRUE(red->rasterize(1, std::nan("")).bitmap.empty());
  // 30 x 40 units at a million each way would be 1.2e15 pixels.
  EXPECT_TRUE(red->rasterize(1e6, 1e6).bitmap.empty());  // far too many pixels: refused
  // A mirrored scale still gives the raster's top-left corner.
  art::SvgPicture::Raster mirrored = red->rasterize(-1, 1);
  // Mirroring turns x 10..40 into -40..-10, so the left edge is -40 and the width stays 30.
  EXPECT_EQ(mirrored.originX, -40);
  EXPECT_EQ(mirrored.bitmap.width, 30);
  EXPECT_EQ(mirrored.bitmap.at(0, 0), 0xffff0000u);
}

TEST(SvgPictureTest, UnreadableDocumentHasEmptyBoundsAndSaysWhereItCameFrom) {
  // The markup breaks off inside a tag. The constructor accepts it, and the problem shows at the
  // first use; 42 is the line the message must name.
  art::SvgPicture broken("<svg xmlns='http://www.w3.org/2000/svg'><rect", "art.svg", 42);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(broken.bounds().empty());
  // The second call, like the rasterize after it, must not print the message again.
  EXPECT_TRUE(broken.bounds().empty());
  EXPECT_TRUE(broken.rasterize(1, 1).bitmap.empty());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("art.svg:42: cannot draw this picture"));
  // Searches on from just past the first hit, so npos means there is no second one.
  EXPECT_EQ(err.find("art.svg:42", err.find("art.svg:42") + 1), std::string::npos) << "once only";
  EXPECT_FALSE(broken.error().empty());
}

TEST(SvgPictureTest, ParseAllPicturesReportsTheFirstPictureThatCannotBeDrawn) {
  auto lib = art::ArtLibrary::loadString(
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:doll='urn:dollmaker:art'>\n"
      "<g id='A' doll:kind='group'>\n"
      "<g id='Fine' doll:kind='picture'><rect width='1' height='1'/></g>\n"
      "<g id='Huge' doll:kind='picture'><rect width='3e6' height='1'/></g>\n"
      "<g id='Huger' doll:kind='picture'><rect width='3e7' height='1'/></g>\n"
      "</g></svg>",
      "bad.svg");
  // Keeps the expected messages out of the test output. The capture must be ended below, even
  // though its text is not used.
  testing::internal::CaptureStderr();
  try {
    lib->parseAllPictures();
    ADD_FAILURE() << "no error";
  } catch (const art::LoadError& e) {
    EXPECT_EQ(e.line(), 4);
    EXPECT_EQ(e.file(), "bad.svg");
    EXPECT_THAT(e.problem(), HasSubstr("too large"));
  }
  testing::internal::GetCapturedStderr();
  // The exception leaves the library usable: the bad picture is simply empty and the good one
  // still draws.
  EXPECT_TRUE(pictureOf(*lib, "Huge")->bounds().empty());
  EXPECT_EQ(pictureOf(*lib, "Fine")->bounds(), (engine::Rect{0, 0, 1, 1}));
}

}  // namespace

namespace {

// CSS of the file styles every picture, also the first one, and also one that only draws
// through a reference.
TEST(SvgPictureTest, StyleSheetsReachPicturesThatUseReferences) {
  auto lib = art::ArtLibrary::loadString(
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:doll="urn:dollmaker:art">
  <style>.red { fill: #ff0000 }</style>
  <defs><rect id="box" width="10" height="10"/></defs>
  <g id="Root" doll:kind="group">
    <g id="ByReference" doll:kind="picture"><use class="red" href="#box"/></g>
    <g id="Direct" doll:kind="picture"><rect class="red" width="10" height="10"/></g>
  </g>
</svg>)",
      "styles.svg");
  for (const char* name : {"ByReference", "Direct"}) {
    auto pic = pictureOf(*lib, name);
    ASSERT_NE(pic, nullptr);
    EXPECT_THAT(pic->document(), HasSubstr(".red")) << name;
    auto r = pic->rasterize(1, 1);
    // All 10 x 10 pixels must be red. Without the style sheet the shape would take SVG's default
    // black fill and the count would be 0.
    EXPECT_EQ(countPixels(r.bitmap, 0xFFFF0000), 100) << name;
  }
}

}  // namespace

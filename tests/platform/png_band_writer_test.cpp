// A PNG written band by band into a picture file draft: the same picture whatever the bands,
// its texts ahead of the image data, bands refused out of order, and a draft that is never
// committed leaves nothing behind.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "platform/desktop/desktop_picture_file.h"
#include "platform/desktop/desktop_png_encoder.h"
#include "platform/desktop/desktop_png_text.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A picture with every kind of pixel: opaque colours, translucent ones, fully clear ones.
engine::Bitmap sample(int w, int h) {
  engine::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = (x + y) % 3 == 0 ? 255 : (x * 7 + y) % 256;
      const auto c = [&](int v) { return static_cast<std::uint32_t>(v % 256) * a / 255; };
      b.at(x, y) = a << 24 | c(x * 5) << 16 | c(y * 3) << 8 | c(x + y);
    }
  return b;
}

std::vector<std::uint8_t> banded(const engine::Bitmap& b, int rows, bool alpha,
                                 const std::vector<platform::PictureText>& texts) {
  platform::PngBandWriter png(b.width, b.height, alpha);
  std::vector<std::uint8_t> out = png.head(texts);
  for (int y = 0; y < b.height; y += rows) {
    const int n = std::min(rows, b.height - y);
    const std::uint32_t* first = b.pixels.data() + static_cast<std::size_t>(y) * b.width;
    EXPECT_TRUE(png.addBand(png.deflate(first, y, n, y ? first - b.width : nullptr), out));
  }
  EXPECT_TRUE(png.end(out));
  return out;
}

std::vector<std::uint8_t> decoded(const std::vector<std::uint8_t>& bytes, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(image));
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
  return px;
}

TEST(PngBandWriter, AnyCutIntoBandsGivesThePictureTheWholeEncoderGives) {
  const engine::Bitmap pic = sample(97, 131);
  const std::vector<platform::PictureText> texts{{"dollmaker-doll", "{\"a\":1}"}};
  int w = 0, h = 0;
  const std::vector<std::uint8_t> whole = decoded(platform::encodePng(pic), w, h);
  ASSERT_FALSE(whole.empty());
  for (int rows : {1, 16, 50, 131, 500}) {
    SCOPED_TRACE(rows);
    const std::vector<std::uint8_t> bytes = banded(pic, rows, true, texts);
    int bw = 0, bh = 0;
    EXPECT_EQ(decoded(bytes, bw, bh), whole);
    EXPECT_EQ(bw, 97);
    EXPECT_EQ(bh, 131);
    EXPECT_EQ(*platform::pngTextFromBytes(bytes, "dollmaker-doll").text, "{\"a\":1}");
  }
  // Without alpha the colours stay and every pixel is opaque.
  int rw = 0, rh = 0;
  const std::vector<std::uint8_t> rgb = decoded(banded(pic, 40, false, {}), rw, rh);
  ASSERT_EQ(rgb.size(), whole.size());
  for (std::size_t i = 3; i < rgb.size(); i += 4) ASSERT_EQ(rgb[i], 255);
}

TEST(PngBandWriter, BandsOutOfOrderOrTooFewAreRefused) {
  const engine::Bitmap pic = sample(20, 30);
  platform::PngBandWriter png(20, 30, true);
  std::vector<std::uint8_t> out;
  const std::uint32_t* px = pic.pixels.data();
  const auto second = png.deflate(px + 200, 10, 10, px + 180);
  EXPECT_FALSE(png.addBand(second, out));  // the first band is not in yet
  EXPECT_TRUE(png.addBand(png.deflate(px, 0, 10, nullptr), out));
  EXPECT_TRUE(png.addBand(second, out));
  EXPECT_FALSE(png.end(out));                       // ten rows are missing
  EXPECT_FALSE(png.deflate(px, 25, 10, px).ok);     // past the picture
  EXPECT_FALSE(png.deflate(px, 5, 5, nullptr).ok);  // no row above to filter against
}

TEST(PictureFileDraft, NothingIsLeftUntilItIsCommittedAndThenATakenNameIsKept) {
  TempFolder dir;
  std::ofstream(dir / "pic.png") << "taken";
  {
    platform::PictureFileDraft dropped(dir.path());
    ASSERT_TRUE(dropped.ok());
    ASSERT_TRUE(dropped.write(std::vector<std::uint8_t>(1000, 1)));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  platform::PictureFileDraft draft(dir.path());
  ASSERT_TRUE(draft.write(std::vector<std::uint8_t>{1, 2, 3}));
  ASSERT_TRUE(draft.write(std::vector<std::uint8_t>{4}));
  const platform::PictureStored stored = draft.commit("pic");
  ASSERT_TRUE(stored.ok) << stored.reason;
  EXPECT_EQ(stored.file, dir / "pic-2.png");
  EXPECT_EQ(fs::file_size(stored.file), 4u);
  EXPECT_EQ(fs::file_size(dir / "pic.png"), 5u);
  EXPECT_FALSE(draft.ok());  // spent
  platform::PictureFileDraft nowhere(dir / "missing");
  EXPECT_FALSE(nowhere.ok());
  EXPECT_FALSE(nowhere.error().empty());
}

}  // namespace

/*
 * Writes small bitmaps to PNG files and reads them back through libpng, comparing pixels and text
 * with what went in. readPng uses the simplified API for the pixels, while the text test drives
 * the lower-level one, since the simplified API gives no access to text chunks. Failures are
 * checked through the message left in the error string. The files have fixed names in the
 * temporary folder and are removed before the decoded values are asserted, so a mismatch leaves
 * none behind.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/desktop/desktop_png_encoder.h"

namespace {

struct Decoded {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

Decoded readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
  image.format = PNG_FORMAT_RGBA;
  d.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) {
    // Set only after a full decode, so a failed read keeps width and height at 0 and the callers'
    // size checks catch it.
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
  }
  return d;
}

TEST(WritePng, WritesStraightRgba) {
  engine::Bitmap b(3, 2, 0xFFFFFFFF);
  b.at(0, 0) = 0xFF123456;
  // Alpha and red are both 128, so dividing the cover out gives 128 * 255 / 128 = 255, the
  // straight red expected below.
  b.at(1, 0) = 0x80800000;  // half-covered pure red, premultiplied
  b.at(2, 1) = 0x00000000;
  const auto path = std::filesystem::temp_directory_path() / "platform_png_file_test.png";
  std::string error;
  ASSERT_TRUE(platform::writePngFile(b, path.string(), &error)) << error;
  const Decoded d = readPng(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(d.width, 3);
  ASSERT_EQ(d.height, 2);
  auto px = [&](int x, int y) {
    const unsigned char* p = &d.rgba[(y * 3 + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(px(0, 0), (std::vector<int>{0x12, 0x34, 0x56, 255}));
  EXPECT_EQ(px(1, 0), (std::vector<int>{255, 0, 0, 128}));
  EXPECT_EQ(px(0, 1), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(px(2, 1)[3], 0);
}

TEST(WritePng, FailuresAreReported) {
  std::string error;
  const std::string missing = "/nonexistent-folder-for-png-test/x.png";
  EXPECT_FALSE(platform::writePngFile(engine::Bitmap(2, 2), missing, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(platform::writePngFile(engine::Bitmap(), "/tmp/empty.png", &error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
  // /dev/full opens like a file but fails writes with ENOSPC, which reaches the error path after a
  // successful open.
  if (std::filesystem::exists("/dev/full")) {
    error.clear();
    EXPECT_FALSE(platform::writePngFile(engine::Bitmap(64, 64, 0xFF336699), "/dev/full", &error));
    EXPECT_FALSE(error.empty());
  }
}

// Text chunks come after the header, as a reader finds them.
TEST(WritePng, TextChunksAreStoredAndReadBack) {
  const auto path = std::filesystem::temp_directory_path() / "platform_png_text_test.png";
  std::string error;
  const std::vector<platform::PictureText> stored{{"Doll", "{\"nose\":2} \xc3\xa9"}};
  ASSERT_TRUE(platform::writePngFile(engine::Bitmap(4, 3, 0xFF102030), path.string(), &error, stored))
      << error;
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::pair<std::string, std::string>> texts;
  // libpng reports errors by jumping back here with a non-zero value; the block is then skipped,
  // texts stays empty and the size check fails after the cleanup.
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    png_textp t = nullptr;
    int n = 0;
    png_get_text(png, info, &t, &n);
    // For iTXt chunks libpng gives the length in itxt_length and leaves text_length at 0.
    for (int i = 0; i < n; ++i) texts.emplace_back(t[i].key, std::string(t[i].text, t[i].itxt_length));
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  const Decoded d = readPng(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].first, "Doll");
  EXPECT_EQ(texts[0].second, "{\"nose\":2} \xc3\xa9");
  EXPECT_EQ(d.width, 4);
  EXPECT_EQ(d.height, 3);
}

}  // namespace

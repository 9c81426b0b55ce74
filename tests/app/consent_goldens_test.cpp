// What a new user meets first, as pictures: the consent menu over its dimmed start screen, and
// the house banner at the top of the editor. `make goldens` writes them anew.
#include <gtest/gtest.h>

#include "golden.h"
#include "run_app.h"

namespace {

// Keeps the top `rows` rows of a PNG: the banner, without the editor below it.
bool keepTopRows(const std::filesystem::path& file, int rows) {
  RgbaImage img;
  if (!readPng(file, img) || img.height < rows) return false;
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(img.width);
  out.height = static_cast<png_uint_32>(rows);
  out.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&out, file.c_str(), 0, img.pixels.data(), 0, nullptr) != 0;
}

class ConsentGolden : public ::testing::TestWithParam<const char*> {
 protected:
  std::filesystem::path dir = scratchDir(std::string("golden-") + GetParam());
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(ConsentGolden, Menu) {
  const auto png = dir / "menu.png";
  auto r = runApp("ads consent required\nwait 1\ncapture " + png.string() + "\n",
                  std::string("--size ") + GetParam(), dir / "run");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(compareWithGolden(png, std::string("consent-menu-") + GetParam()), "");
}

TEST_P(ConsentGolden, HouseBanner) {
  // The built-in service asks, the user says yes, its interstitial is closed, and the editor
  // shows its first layout with the banner above it.
  const auto png = dir / "banner.png";
  auto r = runApp("wait 400\ntap optIn_Btn\ntap Firstbutton\n"
                  "tap HouseInterstitialClose\nwait 250\ncapture " + png.string() + "\n",
                  std::string("--ads house --size ") + GetParam(), dir / "run");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_TRUE(keepTopRows(png, 100));
  EXPECT_EQ(compareWithGolden(png, std::string("house-banner-") + GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConsentGolden, ::testing::Values("540x960", "1280x800"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace

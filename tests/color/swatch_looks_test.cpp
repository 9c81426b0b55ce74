// A swatch shows its colour while held and under the mouse: the frame inside its edge says
// it is held, the middle keeps the colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "golden.h"
#include "run_app.h"

namespace {

TEST(SwatchLooks, AHeldSwatchKeepsItsColourAndShowsAFrame) {
  const auto dir = scratchDir("swatch-looks");
  const std::string to = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\nlocate Color1colors[3]\n";
  // The order matters: the normal picture is taken before the press, and no release follows it, so
  // both the second picture and the dump see the swatch still held.
  AppRun r = runApp(to + "capture " + (dir / "normal.png").string() + "\npress Color1colors[3]\ncapture " +
                        (dir / "held.png").string() + "\ndump swatchLookFrame\n",
                    "--size 1280x800", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const std::string at = r.line("{\"node\":\"Color1colors[3]\"");
  const int x = static_cast<int>(jsonField(at, "screenX")), y = static_cast<int>(jsonField(at, "screenY"));
  RgbaImage normal, held;
  ASSERT_TRUE(readPng(dir / "normal.png", normal));
  ASSERT_TRUE(readPng(dir / "held.png", held));
  auto px = [](const RgbaImage& img, int col, int row) {
    // Pixels lie row by row, four bytes each, so column 2 of row 1 in an image 10 wide starts at
    // byte 48. Alpha is left out of the comparison.
    const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(row) * img.width + col) * 4];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  EXPECT_EQ(px(held, x, y), px(normal, x, y)) << "the held swatch shows another colour";
  EXPECT_NE(r.line("{\"node\":\"swatchLookFrame\"").find("\"visible\":true"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace

// The focus ring follows the control's shape: round the rounded tiles and pills it goes round,
// its corners are cut as theirs are, while its sides run straight along them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "golden.h"
#include "run_app.h"

namespace {

TEST(FocusRingLook, TheRingIsRoundedLikeTheControlItGoesRound) {
  struct Case {
    const char* keys;  // to the focused control
    const char* name;
  } cases[] = {{"key tab\nkey tab\nkey tab\n", "a category tab"},
               {"tap Clearbutton\nkey tab\n", "a pill of the box"}};
  for (const Case& c : cases) {
    const auto dir = scratchDir("focus-ring-look");
    const auto shot = dir / "ring.png";
    AppRun r =
        runApp(std::string("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n") +
                   c.keys + "capture " + shot.string() + "\n",
               "--size 540x960", dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    RgbaImage img;
    ASSERT_TRUE(readPng(shot, img));
    auto blue = [&](int x, int y) {
      const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
      return p[2] > 170 && p[0] < 60 && p[1] < 130;  // the ring's ink, #0a5fd8
    };
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (blue(x, y))
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    ASSERT_GT(x1, x0 + 20) << c.name << ": no ring on the screen";
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    // Straight sides: the ink reaches the box of the ring half-way along each side.
    EXPECT_TRUE(blue(mx, y0) && blue(mx, y1) && blue(x0, my) && blue(x1, my)) << c.name;
    // Rounded corners: the box's corners and the pixels next to them hold no ink.
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
      for (int d = 0; d <= 2; ++d) {
        EXPECT_FALSE(blue(x + (x == x0 ? d : -d), y)) << c.name << " corner " << x << "," << y;
        EXPECT_FALSE(blue(x, y + (y == y0 ? d : -d))) << c.name << " corner " << x << "," << y;
      }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace

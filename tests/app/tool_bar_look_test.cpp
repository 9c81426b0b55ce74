// The narrow layouts' tool bar is a closed bar: along its middle row, from the screen's right
// edge inward, the screen's own blue comes first, then the bar's border, then its fill; no
// part of the bar runs into the screen's edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "golden.h"
#include "run_app.h"

namespace {

TEST(ToolBarLook, TheBarEndsWithItsOwnBorderBeforeTheScreensEdge) {
  for (const char* size : {"540x960", "800x1000", "600x1000"}) {
    const auto dir = scratchDir(std::string("tool-bar-") + size);
    const auto shot = dir / "bar.png";
    AppRun r = runApp("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\ncapture " +
                          shot.string() + "\ndump Panels3\n",
                      std::string("--size ") + size, dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    RgbaImage img;
    ASSERT_TRUE(readPng(shot, img));
    const std::string bar = r.line("{\"node\":\"Panels3\"");
    // A row between two buttons' tiles, half-way down the bar.
    const int y = static_cast<int>(jsonField(bar, "y") + jsonField(bar, "height") * 0.48);
    auto at = [&](int x) {
      const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
      return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    };
    auto near = [](std::uint32_t a, std::uint32_t b) {
      for (int s = 0; s <= 16; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 24) return false;
      return true;
    };
    constexpr std::uint32_t kScreen = 0x71C0EA, kBorder = 0xD9B8EA;
    EXPECT_TRUE(near(at(img.width - 2), kScreen)) << size << ": the bar reaches the edge";
    int border = -1;
    for (int x = img.width - 2; x > img.width - 30 && border < 0; --x)
      if (near(at(x), kBorder)) border = x;
    EXPECT_GT(border, 0) << size << ": no border near the right edge";
    // Outside the border (past its one blended pixel) only the screen's blue.
    for (int x = border + 2; x < img.width - 1; ++x) {
      EXPECT_TRUE(near(at(x), kScreen)) << size << " at x " << x;
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace

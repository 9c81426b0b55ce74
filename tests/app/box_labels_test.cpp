// The confirmation box's labels read well on their buttons: the label's ink stands out from
// the button's fill by at least 4.5 : 1, as the consent menu's labels do.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "golden.h"
#include "run_app.h"
#include "wcag_contrast.h"

namespace {

TEST(BoxLabels, ContrastWithTheirButtonsAtLeastFourAndAHalfToOne) {
  const auto dir = scratchDir("box-labels");
  const char* buttons[] = {"areyousureboxyes", "areyousureboxno", "dontshowagain"};
  std::string script =
      "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\ntap Clearbutton\n";
  for (const char* b : buttons) script += std::string("locate ") + b + "\n";
  script += "capture " + (dir / "box.png").string() + "\n";
  AppRun r = runApp(script, "--size 540x960", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  RgbaImage img;
  ASSERT_TRUE(readPng(dir / "box.png", img));
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  };
  for (const char* b : buttons) {
    const std::string where = r.line(std::string("{\"node\":\"") + b + "\"");
    const int cx = static_cast<int>(jsonField(where, "screenX")),
              cy = static_cast<int>(jsonField(where, "screenY"));
    // Around the label's middle: the commonest colour is the fill, the label is what stands
    // out most from it.
    std::map<std::uint32_t, int> count;
    for (int y = cy - 8; y <= cy + 8; ++y)
      for (int x = cx - 14; x <= cx + 14; ++x) ++count[at(x, y)];
    std::uint32_t fill = 0;
    int most = 0;
    for (auto [c, n] : count)
      if (n > most) most = n, fill = c;
    double best = 1;
    for (auto [c, n] : count) best = std::max(best, contrast(c, fill));
    EXPECT_GE(best, 4.5) << b << ": label contrast " << best << ":1 on " << std::hex << fill;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

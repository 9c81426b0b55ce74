// The values behind a colour of one's own: typed hex text, hue, saturation and brightness, the
// tint it gives and the recent colours.
#include "color/custom_color.h"

#include <gtest/gtest.h>

#include <random>

#include "zelwick/utils/common.h"
#include "zelwick/utils/qel_colorpicker.h"

namespace {

TEST(CustomColor, HexTextInEveryFormAUserTypes) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> color;
    const char* error;  // part of the reason, when none
  };
  const Case cases[] = {
      {"#3a7bd5", 0x3a7bd5, ""},
      {"3a7bd5", 0x3a7bd5, ""},
      {"#38d", 0x3388dd, ""},
      {"38d", 0x3388dd, ""},
      {"  #3A7BD5 ", 0x3a7bd5, ""},
      {"#000", 0x000000, ""},
      {"ffffff", 0xffffff, ""},
      {"", std::nullopt, "Type a colour"},
      {"#", std::nullopt, "Type a colour"},
      {"#3a7bd", std::nullopt, "3 or 6 hex digits, not 5"},
      {"#3a7bd5ff", std::nullopt, "3 or 6 hex digits, not 8"},
      {"#3g7bd5", std::nullopt, "\"g\" is not a hex digit"},
      {"##38d", std::nullopt, "\"#\" is not a hex digit"},
      {"3a 7bd5", std::nullopt, "is not a hex digit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const color::HexReading r = color::readHexColor(c.text);
    EXPECT_EQ(r.color, c.color);
    if (c.color)
      EXPECT_TRUE(r.error.empty()) << r.error;
    else
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
  EXPECT_EQ(color::hexText(0x3a7bd5), "#3a7bd5");
  EXPECT_EQ(color::hexText(0x0000ff), "#0000ff");
}

// The field and the slider hold a colour as hue, saturation and brightness: every colour comes
// back from them exactly, so the hex field and the field always agree.
TEST(CustomColor, HueSaturationAndBrightnessGiveEveryColourBack) {
  std::mt19937 rng(37);
  std::vector<std::uint32_t> colors{0x000000, 0xffffff, 0xff0000, 0x00ff00, 0x0000ff,
                                    0x808080, 0x3a7bd5, 0x010000, 0xfffffe};
  for (int i = 0; i < 20000; ++i) colors.push_back(rng() & 0xffffff);
  for (std::uint32_t c : colors) {
    const color::Hsv hsv = color::hsvOf(c);
    ASSERT_GE(hsv.h, 0);
    ASSERT_LT(hsv.h, 360);
    ASSERT_EQ(color::colorOf(hsv), c) << color::hexText(c);
  }
  EXPECT_EQ(color::colorOf({0, 1, 1}), 0xff0000u);
  EXPECT_EQ(color::colorOf({120, 1, 1}), 0x00ff00u);
  EXPECT_EQ(color::colorOf({240, 1, 0.5}), 0x000080u);
  EXPECT_EQ(color::colorOf({360, 0, 1}), 0xffffffu);
}

// A colour equal to a swatch's gives the swatch's tint to the last bit, for every built-in one.
TEST(CustomColor, ASwatchsColourGivesTheSwatchsTint) {
  zelwick::utils::QelColorpicker writesSchemes(1);
  for (const auto& [name, scheme] : zelwick::utils::QelColorpicker::colorSchemes())
    for (zelwick::utils::ColorValue c : scheme) {
      const engine::ColorTransform t =
          color::customTint(color::readHexColor(color::hexText(c)).color.value());
      EXPECT_EQ(t, zelwick::utils::Common::GetColorTransform(c))
          << name << " " << color::hexText(c);
      EXPECT_EQ(t.redOffset, 0);
      EXPECT_EQ(t.alphaMultiplier, 1);
    }
}

TEST(CustomColor, RecentColoursNewestFirstEachOnceAtMostEight) {
  std::vector<std::uint32_t> recent;
  for (std::uint32_t c = 1; c <= 10; ++c) color::rememberColor(recent, c);
  EXPECT_EQ(recent, (std::vector<std::uint32_t>{10, 9, 8, 7, 6, 5, 4, 3}));
  color::rememberColor(recent, 6);
  EXPECT_EQ(recent, (std::vector<std::uint32_t>{6, 10, 9, 8, 7, 5, 4, 3}));
  color::rememberColor(recent, 6);
  EXPECT_EQ(recent.size(), 8u);
  EXPECT_EQ(recent.front(), 6u);
}

}  // namespace

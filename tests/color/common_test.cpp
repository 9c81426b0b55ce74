// The colour conversions on their edge cases: hue 360 that is not wrapped, halves rounding
// up, the red channel that keeps its sign, XOR joins that cancel bits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/node.h"
#include "zelwick/utils/common.h"

namespace {

using zelwick::utils::ClickHandler;
using zelwick::utils::Common;
using zelwick::utils::Hsb;

TEST(Hex2Hsb, EdgeCases) {
  // Hue is in degrees, saturation and brightness in percent, each rounded to a whole number. For
  // 0xFF0001 the hue is 360 - 60/255, or 359.76, which rounds to 360; for 0xC8C7C7 the saturation
  // is 1/200, or 0.5 percent, and becomes 1.
  struct Case {
    std::uint32_t color;
    Hsb hsb;
  } cases[] = {
      {0xFF0000, {0, 100, 100}},
      {0xFF0001, {360, 100, 100}},  // just short of a full turn rounds
                                    // to 360, kept
      {0x00FF80, {150, 100, 100}},
      {0x000000, {0, 0, 0}},
      {0xFFFFFF, {0, 0, 100}},
      {0x808080, {0, 0, 50}},
      {0x7F7F7F, {0, 0, 50}},    // 49.8 rounds up
      {0xC8C7C7, {0, 1, 78}},    // saturation 0.5 rounds up
      {0x780100, {1, 100, 47}},  // hue 0.5 rounds up
      {0x010000, {0, 100, 0}},   // saturation from the 0..255 scale, brightness rounds to 0
      {0x00FF00, {120, 100, 100}},
      {0x0000FF, {240, 100, 100}},
      {0xFF00FF, {300, 100, 100}},
      {0x1FF0000, {0, 100, 100}},  // bits above 24 are ignored
  };
  for (const auto& c : cases) {
    Hsb h = Common::hex2Hsb(c.color);
    EXPECT_EQ(h, c.hsb) << std::hex << c.color << std::dec << ": got " << h.h << "/" << h.s << "/"
                        << h.b;
  }
}

TEST(GetContrastingColor, BlackAboveHalfBrightnessWhiteOtherwise) {
  // The choice rests on the rounded HSB brightness, taken from the largest channel: 0x82 is 130,
  // and 130/255 is 50.98, so 51 and black; 0x80 is 128, or 50.2, so 50 and white.
  struct Case {
    std::uint32_t color, contrast;
  } cases[] = {
      {0xFFFFFF, 0x000000}, {0xFEF200, 0x000000}, {0x828282, 0x000000},  // brightness 51
      {0x808080, 0xFFFFFF},                                              // brightness 50
      {0x7F7F7F, 0xFFFFFF}, {0x000000, 0xFFFFFF}, {0x12117E, 0xFFFFFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Common::GetContrastingColor(c.color), c.contrast) << std::hex << c.color;
}

TEST(GetColorTransform, ChannelsOver255AndNoOffsets) {
  EXPECT_TRUE(Common::GetColorTransform(0xFFFFFF).isIdentity());
  auto black = Common::GetColorTransform(0x000000);
  // Black sets the three colour multipliers to 0 but leaves alpha at 1, so a node tinted black
  // stays opaque.
  EXPECT_EQ(black.toArray(), (std::array<double, 8>{0, 0, 0, 1, 0, 0, 0, 0}));
  auto t = Common::GetColorTransform(0x80FF01);
  EXPECT_DOUBLE_EQ(t.redMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(t.greenMultiplier, 1);
  EXPECT_DOUBLE_EQ(t.blueMultiplier, 1 / 255.0);
  EXPECT_EQ(t.alphaMultiplier, 1);
  EXPECT_EQ(t.redOffset + t.greenOffset + t.blueOffset + t.alphaOffset, 0);
}

TEST(Hex2Rgb, RedKeepsItsSignAndIsNotMasked) {
  // The colour is shifted as a signed number and red is left unmasked, while green and blue are
  // cut to eight bits. 0x1FFFFFF >> 16 is 0x1FF, or 511, and 0xFF000000 gives -256.
  struct Case {
    std::uint32_t color;
    std::array<int, 3> rgb;
  } cases[] = {
      {0x123456, {0x12, 0x34, 0x56}},
      {0x1FFFFFF, {511, 255, 255}},
      {0xFF000000, {-256, 0, 0}},
      {0x80000000, {-32768, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Common::hex2rgb(c.color), c.rgb) << std::hex << c.color;
}

TEST(Rgb2Hex, JoinsWithXorAndCutsFractions) {
  // In the second case 1 << 16 and 256 << 8 are both 0x10000, so XOR gives 0 where OR would give
  // 0x010000 and a sum 0x020000. Fractions are dropped before the shift, so 1.9 counts as 1.
  struct Case {
    std::array<double, 3> rgb;
    std::uint32_t color;
  } cases[] = {
      {{0x12, 0x34, 0x56}, 0x123456}, {{1, 256, 0}, 0x000000},  // 1 << 16 and 256 << 8 cancel
      {{1.9, 2.9, 3.9}, 0x010203},    {{-256, 0, 0}, 0xFF000000}, {{255, 255, 255}, 0xFFFFFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Common::rgb2hex(c.rgb), c.color) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
}

TEST(Rgb2Hex, GivesBackEveryValueThroughHex2rgb) {
  // Nothing is lost because red carries the upper sixteen bits with their sign. 0xDEADBEEF splits
  // into -8531, 190 and 239; masking red to eight bits would break the values above 0xFFFFFF.
  for (std::uint32_t v : {0u, 0x123456u, 0xFFFFFFu, 0x1FFFFFFu, 0xFF000000u, 0x80000001u,
                          0xDEADBEEFu, 0xFFFFFFFFu, 0x7FFFFFFFu})
    EXPECT_EQ(Common::rgb2hex(Common::hex2rgb(v)), v) << std::hex << v;
}

TEST(HslConversions, EdgeCases) {
  auto near = [](std::array<double, 3> a, std::array<double, 3> b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 1e-9) return false;
    return true;
  };
  // Channels go in as 0 to 255; hue, saturation and lightness come out as 0 to 1, hue being a
  // fraction of a full turn. For 255, 0, 128 the sixth is -128/255 before 6 is added, and dividing
  // by 6 gives about 0.916.
  struct ToHsl {
    double r, g, b;
    std::array<double, 3> hsl;
  } toHsl[] = {
      {255, 0, 0, {0, 1, 0.5}},
      {0, 0, 255, {2.0 / 3, 1, 0.5}},
      {0, 255, 0, {1.0 / 3, 1, 0.5}},
      {255, 0, 128, {1 - 128.0 / 255 / 6, 1, 0.5}},  // red is max, g < b: plus 6
      {128, 128, 128, {0, 0, 128 / 255.0}},
      {255, 255, 255, {0, 0, 1}},
      {255, 128, 128, {0, 1, (255 + 128) / 510.0}},  // l above one half
  };
  for (const auto& c : toHsl) {
    auto got = Common::rgbToHsl(c.r, c.g, c.b);
    EXPECT_TRUE(near(got, c.hsl)) << c.r << "," << c.g << "," << c.b << " -> " << got[0] << ","
                                  << got[1] << "," << got[2];
  }
  // The channels come back unrounded, hence 127.5. Zero saturation gives grey and lightness 1
  // gives white, though the hue passed in is that of red.
  struct ToRgb {
    double h, s, l;
    std::array<double, 3> rgb;
  } toRgb[] = {
      {0, 0, 0.5, {127.5, 127.5, 127.5}}, {2.0 / 3, 1, 0.5, {0, 0, 255}},
      {0, 1, 0.5, {255, 0, 0}},           {1.0 / 3, 1, 0.5, {0, 255, 0}},
      {0, 1, 0.25, {127.5, 0, 0}},        {0, 1, 1, {255, 255, 255}},
  };
  for (const auto& c : toRgb) {
    auto got = Common::hslToRgb(c.h, c.s, c.l);
    EXPECT_TRUE(near(got, c.rgb)) << c.h << "," << c.s << "," << c.l << " -> " << got[0] << ","
                                  << got[1] << "," << got[2];
  }
  EXPECT_EQ(Common::hslToUint({0, 0, 0.5}), 0x7F7F7Fu);  // 127.5 drops its fraction
  EXPECT_EQ(Common::rgbToUint({127.5, 1.99, 255}), 0x7F01FFu);
  // Round trip of the family colours' kind of values.
  for (std::uint32_t c : {0xF5F2E2u, 0x094F16u, 0x12117Eu, 0xE14013u}) {
    auto hsl = Common::rgbToHsl((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    auto rgb = Common::hslToRgb(hsl[0], hsl[1], hsl[2]);
    // The shift runs 16, 8, 0, picking red, green and blue in turn. The tolerance allows for
    // floating-point error but not for a channel off by one.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(rgb[i], (c >> (16 - 8 * i)) & 0xFF, 1e-6) << std::hex << c;
  }
}

TEST(CreateColorArray, ConvertsEachValueInOrder) {
  // Arguments of mixed types are converted one by one: 2.9 loses its fraction, and -1 wraps to
  // 0xFFFFFFFF.
  auto a = Common::CreateColorArray(0xFFFFFF, 1u, 2.9, -1);
  EXPECT_EQ(a, (std::vector<std::uint32_t>{0xFFFFFF, 1, 2, 0xFFFFFFFF}));
}

TEST(ButtonHandlers, AttachedOnceRunLastAndDetachQuietly) {
  engine::Node button("b");
  button.setButton(true);
  std::vector<std::string> ran;
  ClickHandler h{
      "H", [&](const engine::PointerEvent& e) { ran.push_back("H:" + e.currentTarget->name()); }};
  // H goes on first and would run first, so the second attachment below has something to show: the
  // expected order has H last and just once.
  Common::AddButtonClickEventhandler(button, h);
  button.addClickHandler("Other", [&] { ran.push_back("Other"); });
  Common::AddButtonClickEventhandler(button, h);  // again: moves behind the other one
  Common::dispatchClickEventFrom(button);
  EXPECT_EQ(ran, (std::vector<std::string>{"Other", "H:b"}));
  Common::RemoveButtonClickEventhandler(button, h);
  Common::RemoveButtonClickEventhandler(button, h);  // not attached: nothing
  // Emptied so that the last check sees the final click alone, which must reach "Other" and no
  // longer H.
  ran.clear();
  button.setVisible(false);  // a synthetic click does not need the node shown
  Common::dispatchClickEventFrom(button);
  EXPECT_EQ(ran, (std::vector<std::string>{"Other"}));
}

}  // namespace

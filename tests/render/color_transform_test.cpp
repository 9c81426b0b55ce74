#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/color_transform_apply.h"

namespace {

using engine::ColorTransform;
using render::applyColorTransform;

std::uint32_t argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | r << 16 | g << 8 | b;
}

// The definition, in doubles: unpremultiply, c * m + o, clamp, premultiply.
std::uint32_t reference(std::uint32_t p, const ColorTransform& t) {
  const double a = p >> 24;
  auto clamp = [](double v) { return v < 0 ? 0.0 : v > 255 ? 255.0 : v; };
  const double na = std::round(clamp(a * t.alphaMultiplier + t.alphaOffset));
  auto ch = [&](int shift, double m, double o) {
    const double c = a == 0 ? 0.0 : ((p >> shift) & 0xFF) * 255.0 / a;
    return static_cast<std::uint32_t>(std::round(clamp(c * m + o) * na / 255.0));
  };
  return static_cast<std::uint32_t>(na) << 24 | ch(16, t.redMultiplier, t.redOffset) << 16 |
         ch(8, t.greenMultiplier, t.greenOffset) << 8 | ch(0, t.blueMultiplier, t.blueOffset);
}

int channelDiff(std::uint32_t x, std::uint32_t y) {
  int worst = 0;
  for (int s = 0; s < 32; s += 8)
    worst = std::max(worst, std::abs(static_cast<int>((x >> s) & 0xFF) -
                                     static_cast<int>((y >> s) & 0xFF)));
  return worst;
}

// Every valid premultiplied pixel (each channel <= alpha), the three colour channels differing.
std::vector<std::uint32_t> allPremultiplied() {
  std::vector<std::uint32_t> px;
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c <= a; ++c) px.push_back(argb(a, c, a - c, c / 2));
  return px;
}

TEST(ColorTransformApply, MatchesTheDefinitionOnEveryPremultipliedPixel) {
  const ColorTransform cases[] = {
      {0.8, 0.4, 0.2, 1, 0, 0, 0, 0},          // a tint: the fast path
      {1, 1, 1, 1, 40, -60, 300, 0},           // offsets that clamp at both ends
      {-1, 1, 1, 1, 255, 0, 0, 0},             // an inversion
      {1, 1, 1, 0.5, 0, 0, 0, 0},              // fading: alpha changes
      {0.3, 2, 1, 0.7, 20, -10, 5, 30},        // everything at once
      {1, 1, 1, 0, 0, 0, 0, 128},              // alpha replaced: transparent pixels appear
      {1, 1, 1, 3, 0, 0, 0, -200},             // alpha stretched
  };
  const std::vector<std::uint32_t> src = allPremultiplied();
  for (const ColorTransform& t : cases) {
    std::vector<std::uint32_t> dst(src.size());
    applyColorTransform(src.data(), dst.data(), src.size(), t);
    int failures = 0;
    for (std::size_t i = 0; i < src.size() && failures < 5; ++i) {
      const std::uint32_t want = reference(src[i], t);
      // Float rounding may land one step off the double reference, never more, and the result
      // is always a valid premultiplied pixel.
      const std::uint32_t a = dst[i] >> 24;
      const bool valid = ((dst[i] >> 16) & 0xFF) <= a && ((dst[i] >> 8) & 0xFF) <= a &&
                         (dst[i] & 0xFF) <= a;
      if (channelDiff(dst[i], want) > 1 || (dst[i] >> 24) != (want >> 24) || !valid) {
        ++failures;
        ADD_FAILURE() << std::hex << "pixel " << src[i] << " gave " << dst[i] << ", want "
                      << want << " (transform " << std::dec << t.redMultiplier << ","
                      << t.alphaMultiplier << "," << t.alphaOffset << ")";
      }
    }
  }
}

TEST(ColorTransformApply, ExactOnWhiteAndOpaquePixels) {
  struct Case {
    ColorTransform t;
    std::uint32_t in, want;
  };
  const Case cases[] = {
      // A tint over white is the swatch's colour, to the unit.
      {{0x12 / 255.0, 0x9a / 255.0, 0xfe / 255.0, 1, 0, 0, 0, 0}, 0xFFFFFFFF, 0xFF129AFE},
      {{1, 1, 1, 1, -245, -245, -245, 0}, 0xFFFFFFFF, 0xFF0A0A0A},
      {{0, 0, 0, 1, 10, 20, 30, 0}, 0xFF808080, 0xFF0A141E},
      // Half-covered white tinted red stays half covered.
      {{1, 0, 0, 1, 0, 0, 0, 0}, 0x80808080, 0x80800000},
      // A transparent pixel stays transparent unless alpha is offset.
      {{1, 1, 1, 1, 255, 255, 255, 0}, 0x00000000, 0x00000000},
      {{1, 1, 1, 1, 255, 0, 0, 255}, 0x00000000, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    std::uint32_t out = 0;
    applyColorTransform(&c.in, &out, 1, c.t);
    EXPECT_EQ(out, c.want) << std::hex << "in " << c.in;
  }
}

TEST(ColorTransformApply, AnyLengthAndInPlace) {
  const ColorTransform fast{0.5, 0.25, 1, 1, 10, 0, -20, 0};
  const ColorTransform general{0.5, 0.25, 1, 0.5, 10, 0, -20, 10};
  for (const ColorTransform& t : {fast, general}) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16},
                          std::size_t{17}, std::size_t{1000}}) {
      std::vector<std::uint32_t> src(n);
      for (std::size_t i = 0; i < n; ++i) {
        const auto a = static_cast<std::uint32_t>((i * 37) & 0xFF),
                        c = a ? static_cast<std::uint32_t>(i * 11) % (a + 1) : 0;
        src[i] = a << 24 | c << 16 | (a - c) << 8 | c;
      }
      // Guard words after the end must stay untouched.
      std::vector<std::uint32_t> out(n + 4, 0xDEADBEEF);
      applyColorTransform(src.data(), out.data(), n, t);
      for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t one = 0;
        applyColorTransform(&src[i], &one, 1, t);
        ASSERT_EQ(out[i], one) << "n=" << n << " i=" << i;
      }
      for (std::size_t i = n; i < n + 4; ++i) EXPECT_EQ(out[i], 0xDEADBEEFu);
      std::vector<std::uint32_t> inPlace = src;
      applyColorTransform(inPlace.data(), inPlace.data(), n, t);
      EXPECT_TRUE(std::equal(inPlace.begin(), inPlace.end(), out.begin())) << "n=" << n;
    }
  }
}

TEST(ColorTransformApply, StraightColoursAndPremultiplication) {
  EXPECT_EQ(render::transformStraight(0xFFFFFFFF, {0.2, 0.4, 0.6, 0.5, 0, 0, 0, 0}), 0x80336699u);
  EXPECT_EQ(render::transformStraight(0x80FFFFFF, {1, 1, 1, 1, -300, 300, 0, 200}), 0xFF00FFFFu);
  EXPECT_EQ(render::premultiply(0x80FF0000), 0x80800000u);
  EXPECT_EQ(render::premultiply(0x00FFFFFF), 0x00000000u);
  EXPECT_EQ(render::unpremultiply(0x80800000), 0x80FF0000u);
  EXPECT_EQ(render::unpremultiply(0x00000000), 0x00000000u);
  // Round trip of every straight value at a middling alpha stays within one unit.
  for (std::uint32_t c = 0; c < 256; ++c) {
    const std::uint32_t back = render::unpremultiply(render::premultiply(0xC0000000 | c << 16));
    EXPECT_LE(std::abs(static_cast<int>((back >> 16) & 0xFF) - static_cast<int>(c)), 1);
  }
}

}  // namespace

/*
 * Converts packed colours to and from HSB, HSL and separate channels, and attaches, detaches and
 * fires click handlers on swatch nodes. Real channels pass through a wrapping integer cut before
 * they are packed, so out-of-range input gives a defined result instead of being clamped. The HSL
 * pair works on unrounded reals, and fractions are lost only when a colour is packed.
 */
#include "zelwick/utils/common.h"

#include <algorithm>
#include <cmath>

namespace zelwick::utils {
namespace {

// Nearest integer, halves up; every value rounded here is non-negative.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A real cut to a 32-bit integer the way the bit operations see it: fraction dropped, then
// wrapped modulo 2^32.
std::int32_t toInt32(double v) {
  if (!std::isfinite(v)) return 0;
  // fmod keeps the sign of its input, so a negative remainder is lifted by 2^32 before the
  // unsigned cast: -1.5 becomes -1, then 4294967295, and comes back as -1.
  double t = std::fmod(std::trunc(v), 4294967296.0);
  if (t < 0) t += 4294967296.0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(t));
}

// Unsigned, so the shifts that pack channels also work on negative values.
std::uint32_t bits(double v) { return static_cast<std::uint32_t>(toInt32(v)); }

double hue2rgb(double p, double q, double t) {
  // One step of wrapping is enough, because hslToRgb passes a hue of 0 to 1 moved by at most a
  // third of a turn.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

}  // namespace

ColorValue Common::GetContrastingColor(ColorValue color) {
  // Brightness depends on the largest channel alone and is compared after rounding: 0x808080 gives
  // 50 and white, 0x818181 gives 51 and black, and pure blue gives 100 and black.
  return hex2Hsb(color).b > 50 ? 0x000000u : 0xFFFFFFu;
}

Hsb Common::hex2Hsb(ColorValue color) {
  const int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsb out;
  out.s = mx == 0 ? 0 : roundHalfUp(100.0 * (mx - mn) / mx);
  out.b = roundHalfUp(mx / 255.0 * 100);
  double h = 0;
  // Greys must be caught first: in every branch below the divisor is the largest channel minus the
  // smallest, which is zero for them. 0xFF8000 takes the next branch, 60 * 128 / 255, and rounds
  // to 30.
  if (r == g && g == b)
    h = 0;
  else if (r >= g && g >= b)
    h = 60.0 * (g - b) / (r - b);
  else if (g >= r && r >= b)
    h = 60 + 60.0 * (g - r) / (g - b);
  else if (g >= b && b >= r)
    h = 120 + 60.0 * (b - r) / (g - r);
  else if (b >= g && g >= r)
    h = 180 + 60.0 * (b - g) / (b - r);
  else if (b >= r && r >= g)
    h = 240 + 60.0 * (r - g) / (b - g);
  else if (r >= b && b >= g)
    h = 300 + 60.0 * (r - b) / (r - g);
  // Rounding can reach 360: 0xFF0001 gives 359.76 before it.
  out.h = roundHalfUp(h);
  return out;
}

engine::ColorTransform Common::GetColorTransform(ColorValue color) {
  engine::ColorTransform t;
  t.redMultiplier = ((color >> 16) & 0xFF) / 255.0;
  t.greenMultiplier = ((color >> 8) & 0xFF) / 255.0;
  t.blueMultiplier = (color & 0xFF) / 255.0;
  return t;
}

void Common::AddButtonClickEventhandler(engine::Node& button, const ClickHandler& handler) {
  button.removeClickHandler(handler.key);
  button.addClickHandler(handler.key, handler.fn);
}

void Common::RemoveButtonClickEventhandler(engine::Node& button, const ClickHandler& handler) {
  button.removeClickHandler(handler.key);
}

void Common::dispatchClickEventFrom(engine::Node& node) { node.click(); }

std::array<double, 3> Common::rgbToHsl(double r, double g, double b) {
  r /= 255, g /= 255, b /= 255;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  // Leaves before d would be zero and divide both the saturation and the hue.
  if (mx == mn) return {0, 0, l};
  const double d = mx - mn;
  const double s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  double h;
  // The hue is counted in sixths of a turn. With red largest and blue above green the quotient is
  // negative, and adding 6 brings it back into range: magenta gives -1 + 6 = 5, so 5/6.
  if (mx == r)
    h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  return {h / 6, s, l};
}

std::array<double, 3> Common::hslToRgb(double h, double s, double l) {
  double r, g, b;
  if (s == 0) {
    r = g = b = l;
  } else {
    // q is the highest channel and p the lowest, with l halfway between them. For h 0, s 1, l 0.5
    // they are 1 and 0, which gives red.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    r = hue2rgb(p, q, h + 1.0 / 3);
    g = hue2rgb(p, q, h);
    b = hue2rgb(p, q, h - 1.0 / 3);
  }
  return {r * 255, g * 255, b * 255};
}

ColorValue Common::rgbToUint(const std::array<double, 3>& rgb) {
  return bits(rgb[0]) << 16 | bits(rgb[1]) << 8 | bits(rgb[2]);
}

ColorValue Common::hslToUint(const std::array<double, 3>& hsl) {
  return rgbToUint(hslToRgb(hsl[0], hsl[1], hsl[2]));
}

std::array<int, 3> Common::hex2rgb(ColorValue color) {
  // The signed shift keeps the top byte: 0xFF112233 gives a red of -239, and rgb2hex shifts that
  // back to 0xFF110000 before joining the rest.
  const auto s = static_cast<std::int32_t>(color);
  return {s >> 16, static_cast<int>((color >> 8) & 0xFF), static_cast<int>(color & 0xFF)};
}

ColorValue Common::rgb2hex(const std::array<double, 3>& rgb) {
  // Red 1 with green 256 gives 0, since both land on bit 16; rgbToUint would keep that bit.
  return bits(rgb[0]) << 16 ^ bits(rgb[1]) << 8 ^ bits(rgb[2]);
}

ColorValue Common::rgb2hex(const std::array<int, 3>& rgb) {
  return static_cast<std::uint32_t>(rgb[0]) << 16 ^ static_cast<std::uint32_t>(rgb[1]) << 8 ^
         static_cast<std::uint32_t>(rgb[2]);
}

}  // namespace zelwick::utils

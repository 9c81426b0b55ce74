#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/color_transform.h"
#include "engine/handler_list.h"
#include "engine/node.h"
#include "engine/pointer_event.h"

namespace zelwick::utils {

// 24-bit RGB: red in bits 16..23, green 8..15, blue 0..7.
using ColorValue = std::uint32_t;

// Hue in whole degrees 0..360 (not wrapped), saturation and brightness in whole percent.
struct Hsb {
  int h = 0, s = 0, b = 0;
  bool operator==(const Hsb&) const = default;
};

// A click handler with identity: the key is what attaching and detaching compare.
struct ClickHandler {
  engine::HandlerKey key;
  engine::PointerFn fn;
};

// Colour conversions, the swatch tint and the two button operations the swatch picker needs.
// Static operations only; nothing here keeps state.
class Common {
 public:
  Common() = delete;

  template <class... Values>
  static std::vector<ColorValue> CreateColorArray(Values... values) {
    return {static_cast<ColorValue>(values)...};
  }

  // Black over bright colours (HSB brightness above 50), white over the rest.
  static ColorValue GetContrastingColor(ColorValue color);
  static Hsb hex2Hsb(ColorValue color);
  // Multipliers channel/255, alpha multiplier 1, zero offsets: over white it shows the colour.
  static engine::ColorTransform GetColorTransform(ColorValue color);

  // Detaches, then attaches: the handler is on the button once and runs after its others.
  static void AddButtonClickEventhandler(engine::Node& button, const ClickHandler& handler);
  static void RemoveButtonClickEventhandler(engine::Node& button, const ClickHandler& handler);
  // The node's click handlers run now, with the node as current target, shown or not.
  static void dispatchClickEventFrom(engine::Node& node);

  // h, s, l as fractions 0..1 (h of a full turn), unrounded.
  static std::array<double, 3> rgbToHsl(double r, double g, double b);
  // Channels 0..255 as reals, unrounded.
  static std::array<double, 3> hslToRgb(double h, double s, double l);
  // Channels cut to integers (fraction dropped), joined with OR.
  static ColorValue rgbToUint(const std::array<double, 3>& rgb);
  static ColorValue hslToUint(const std::array<double, 3>& hsl);
  // Red is the value as a signed 32-bit integer shifted right by 16, not masked: values above
  // 24 bits come back out of range, and rgb2hex of the result gives the value back.
  static std::array<int, 3> hex2rgb(ColorValue color);
  // Channels cut to 32-bit integers, joined with XOR (out-of-range channels cancel bits).
  static ColorValue rgb2hex(const std::array<double, 3>& rgb);
  static ColorValue rgb2hex(const std::array<int, 3>& rgb);
};

}  // namespace zelwick::utils

#pragma once

#include <array>

namespace engine {

// Per-channel colour transform: each drawn channel c (0..255, straight alpha) is shown as
// c * multiplier + offset, clamped to 0..255. Order of the eight numbers everywhere:
// red, green, blue, alpha multipliers, then red, green, blue, alpha offsets.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  static ColorTransform fromArray(const std::array<double, 8>& v) {
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  }
  std::array<double, 8> toArray() const {
    return {redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier,
            redOffset,     greenOffset,     blueOffset,     alphaOffset};
  }
  bool isIdentity() const { return *this == ColorTransform{}; }

  // The transform that applies *this first, then `outer` (a parent's transform), without
  // clamping in between.
  ColorTransform then(const ColorTransform& outer) const {
    return {redMultiplier * outer.redMultiplier,
            greenMultiplier * outer.greenMultiplier,
            blueMultiplier * outer.blueMultiplier,
            alphaMultiplier * outer.alphaMultiplier,
            redOffset * outer.redMultiplier + outer.redOffset,
            greenOffset * outer.greenMultiplier + outer.greenOffset,
            blueOffset * outer.blueMultiplier + outer.blueOffset,
            alphaOffset * outer.alphaMultiplier + outer.alphaOffset};
  }
  bool operator==(const ColorTransform&) const = default;
};

}  // namespace engine

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// WCAG 2 relative luminance of a 0xRRGGBB colour, and the contrast ratio of two colours
// (1:1 to 21:1), as the tests of words and marks measure them from rendered pixels.
inline double luminance(std::uint32_t rgb) {
  auto lin = [](double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin((rgb >> 16) & 0xFF) + 0.7152 * lin((rgb >> 8) & 0xFF) +
         0.0722 * lin(rgb & 0xFF);
}

inline double contrast(std::uint32_t a, std::uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color_transform.h"

namespace color {

// The values behind a colour of one's own: the hex text a user types, the hue, saturation and
// brightness the field and the slider set, the tint it gives and the colours picked lately.

// A typed colour: `#3a7bd5`, `3a7bd5`, `#38d` or `38d` (any case, spaces around ignored).
// Either the colour, or why the text is none, in words for the box.
struct HexReading {
  std::optional<std::uint32_t> color;
  std::string error;
};
HexReading readHexColor(std::string_view text);
// `#rrggbb`, lower case.
std::string hexText(std::uint32_t color);

// Hue in degrees [0, 360), saturation and brightness in [0, 1].
struct Hsv {
  double h = 0, s = 0, v = 0;
};
Hsv hsvOf(std::uint32_t color);
// Channels rounded to the nearest; hsvOf then colorOf gives every 24-bit colour back.
std::uint32_t colorOf(const Hsv& hsv);

// What OK gives the target: the tint a swatch of that colour gives, to the last bit.
engine::ColorTransform customTint(std::uint32_t color);

// The last colours picked this way, newest first, each once, at most kRecentColors.
inline constexpr std::size_t kRecentColors = 8;
void rememberColor(std::vector<std::uint32_t>& recent, std::uint32_t color);

}  // namespace color

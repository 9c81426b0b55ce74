/*
 * Converts colours between typed hex text, packed 0xRRGGBB numbers, hue-saturation-brightness and
 * the tint put on the doll, and keeps the list of recent picks. The packed number is the common
 * form that the conversions start from or lead to. The functions hold no state; the recent list
 * belongs to the caller.
 */
#include "color/custom_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "zelwick/utils/common.h"

namespace color {
namespace {

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Blanks, control characters and bytes outside ASCII are described instead of quoted, so a lone
// byte of a longer UTF-8 character does not end up in the message.
std::string shownChar(char ch) {
  if (ch > 0x20 && ch < 0x7F) return std::string("\"") + ch + "\"";
  return "a sign that";
}

}  // namespace

HexReading readHexColor(std::string_view text) {
  auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.empty()) return {std::nullopt, "Type a colour such as #3a7bd5 or #38d"};
  for (char ch : text)
    if (hexDigit(ch) < 0) return {std::nullopt, shownChar(ch) + " is not a hex digit (0-9, a-f)"};
  if (text.size() != 3 && text.size() != 6)
    return {std::nullopt, "A colour has 3 or 6 hex digits, not " + std::to_string(text.size())};
  std::uint32_t c = 0;
  for (char ch : text) {
    const auto d = static_cast<std::uint32_t>(hexDigit(ch));
    // Three digits are each doubled, so 38d grows from 0x33 to 0x3388 to 0x3388dd; six are shifted
    // in one by one.
    c = text.size() == 3 ? (c << 8) | (d << 4) | d : (c << 4) | d;
  }
  return {c, {}};
}

std::string hexText(std::uint32_t color) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(color & 0xffffff));
  return buf;
}

Hsv hsvOf(std::uint32_t color) {
  const double r = ((color >> 16) & 255) / 255.0, g = ((color >> 8) & 255) / 255.0,
               b = (color & 255) / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  Hsv out{0, hi > 0 ? d / hi : 0, hi};
  if (d > 0) {
    // Red as the highest channel with more blue than green gives a negative hue: #ff0080 comes to
    // about -30.1 degrees, which the next line turns into 329.9. Greys skip this and keep hue 0.
    double h = hi == r ? std::fmod((g - b) / d, 6.0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    out.h = std::fmod(h * 60 + 360, 360.0);
  }
  return out;
}

std::uint32_t colorOf(const Hsv& hsv) {
  // The inner fmod keeps the sign, hence the added 360 and the second fmod: -30 becomes 330, then
  // sector 5.5, which at full saturation and brightness gives #ff0080.
  const double h = std::fmod(std::fmod(hsv.h, 360.0) + 360, 360.0) / 60;
  const double s = std::clamp(hsv.s, 0.0, 1.0), v = std::clamp(hsv.v, 0.0, 1.0);
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - c;
  std::array<double, 3> rgb{};
  switch (static_cast<int>(h)) {
    case 0: rgb = {c, x, 0}; break;
    case 1: rgb = {x, c, 0}; break;
    case 2: rgb = {0, c, x}; break;
    case 3: rgb = {0, x, c}; break;
    case 4: rgb = {x, 0, c}; break;
    default: rgb = {c, 0, x}; break;
  }
  std::uint32_t out = 0;
  for (double ch : rgb)
    out = (out << 8) | static_cast<std::uint32_t>(std::lround(std::clamp(ch + m, 0.0, 1.0) * 255));
  return out;
}

engine::ColorTransform customTint(std::uint32_t color) {
  return zelwick::utils::Common::GetColorTransform(color & 0xffffff);
}

void rememberColor(std::vector<std::uint32_t>& recent, std::uint32_t color) {
  // Erasing first moves a repeated colour to the front, so picking it again from a full list
  // pushes no other colour out.
  recent.erase(std::remove(recent.begin(), recent.end(), color), recent.end());
  recent.insert(recent.begin(), color);
  if (recent.size() > kRecentColors) recent.resize(kRecentColors);
}

}  // namespace color

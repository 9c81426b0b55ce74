/*
 * Reads the small pieces of art text: trimmed spans, numbers and line positions, and checks that
 * the bytes are ones XML accepts. The functions keep no state between calls, so a caller reading a
 * list of numbers carries pos from one scanNumber call to the next. Lines is built once for a text
 * and then turns byte offsets, such as the one findBadCharacter returns, into line numbers.
 */
#include "art/text_scan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace art::detail {

std::string_view trim(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool isWsp(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string quote(std::string_view s) {
  constexpr std::size_t kMax = 60;
  std::string out = "'";
  if (s.size() > kMax) {
    out.append(s.substr(0, kMax));
    out += "...";
  } else {
    out.append(s);
  }
  return out + "'";
}

// On nullopt pos is left as it was. On success it lands just past the number, so "1.5.5" reads as
// 1.5 and then .5. Leading spaces are not skipped.
std::optional<double> scanNumber(std::string_view s, std::size_t& pos) {
  std::size_t i = pos;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // from_chars refuses a plus sign, so it is given the text after the sign, and the sign is
  // applied to the result.
  std::size_t start = i;
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  // A lone sign or dot stops here; "5." and ".5" each have a digit and pass.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent is taken only when a digit follows. In "2em" the scan stops before the e and
    // gives 2.
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  double value = 0;
  auto [end, ec] = std::from_chars(s.data() + start, s.data() + i, value);
  if (ec != std::errc() || end != s.data() + i) {
    // Out of range: report it as huge rather than unreadable.
    if (ec == std::errc::result_out_of_range)
      value = HUGE_VAL;
    else
      return std::nullopt;
  }
  pos = i;
  return negative ? -value : value;
}

std::optional<long> parseWhole(std::string_view s) {
  s = trim(s);
  // The limit applies after trimming, and leading zeros count towards it.
  if (s.empty() || s.size() > 12) return std::nullopt;
  long v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::size_t findBadCharacter(std::string_view text, std::string& problem) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  // Eight bytes at a time while all are printable ASCII (what art is almost entirely made of):
  // every byte below 0x80 (high bit clear), and none below 0x20 (adding 0x60 sets the high bit;
  // below 0x80 nothing carries into the next byte).
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  // memcpy because s + i may be unaligned. A space gives 0x20 + 0x60 = 0x80 and passes; a tab
  // gives 0x69 and fails, which only sends that byte to the checks below.
  auto plainWord = [&](std::size_t i) {
    std::uint64_t w;
    std::memcpy(&w, s + i, sizeof w);
    return (w & kHigh) == 0 && ((w + 0x60 * kOnes) & kHigh) == kHigh;
  };
  for (std::size_t i = 0; i < n;) {
    if (i + 8 <= n && plainWord(i)) {
      i += 8;
      continue;
    }
    unsigned char c = s[i];
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        problem = "control character " + std::to_string(c) + " is not allowed in XML";
        return i;
      }
      ++i;
      continue;
    }
    int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // The length is tested first, so a sequence cut off by the end of the text is never read past.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
    if (ok && len == 3) {
      if (c == 0xE0 && s[i + 1] < 0xA0) ok = false;   // overlong
      if (c == 0xED && s[i + 1] >= 0xA0) ok = false;  // surrogate
    }
    // After 0xF0 a byte below 0x90 is overlong; after 0xF4 one from 0x90 up lies beyond U+10FFFF.
    if (ok && len == 4) {
      if (c == 0xF0 && s[i + 1] < 0x90) ok = false;
      if (c == 0xF4 && s[i + 1] >= 0x90) ok = false;
    }
    if (ok && len == 3 && c == 0xEF && s[i + 1] == 0xBF && s[i + 2] >= 0xBE) {
      problem = "character U+FFFE or U+FFFF is not allowed in XML";
      return i;
    }
    if (!ok) {
      problem = "the file is not valid UTF-8";
      return i;
    }
    i += len;
  }
  return std::string_view::npos;
}

Lines::Lines(std::string_view text) {
  starts_.push_back(0);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin; p < end;) {
    const auto* nl =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!nl) break;
    starts_.push_back(static_cast<std::size_t>(nl - begin) + 1);
    p = nl + 1;
  }
}

int Lines::at(std::ptrdiff_t offset) const {
  if (offset < 0) return 1;
  auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::size_t>(offset));
  return static_cast<int>(it - starts_.begin());
}

}  // namespace art::detail

/*
 * Turns outside bytes into valid UTF-8, or into text fit for one terminal line. Both walks go by
 * sequenceLength: a well-formed sequence is taken whole and a bad byte alone, so reading picks up
 * again right after the damage. printable adds escapes and a length bound, and quote and
 * printableLine are built on it.
 */
#include "platform/text_safety.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 (overlong forms, surrogates and
// code points above U+10FFFF are not well-formed).
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  std::size_t n;
  // Four lead bytes narrow the range of the second byte: E0 80 80 would be overlong, ED A0 80 a
  // surrogate, F4 90 80 80 above U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string validUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = sequenceLength(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string printable(std::string_view s, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = sequenceLength(s, i);
    const bool escaped = n == 0 || c < 0x20 || c == 0x7F;
    // The dots come on top of `limit`: with 298 of 300 bytes used, an escape no longer fits and
    // the result is 301 bytes.
    if (out.size() + (escaped ? 4 : n) > limit) return out + "...";
    if (escaped) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string quote(std::string_view s) { return "'" + printable(s, kQuoteLimit) + "'"; }

std::string printableLine(std::string_view line) {
  std::string out;
  // With `<=`, a line that ends in a space goes round once more with an empty word, which keeps
  // that space.
  for (std::size_t from = 0; from <= line.size();) {
    const std::size_t space = std::min(line.find(' ', from), line.size());
    if (from > 0) out += ' ';
    out += printable(line.substr(from, space - from), kQuoteLimit);
    from = space + 1;
  }
  // What is already printable stays as it is: this only bounds the whole line.
  return printable(out);
}

}  // namespace platform

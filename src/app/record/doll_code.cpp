/*
 * Turns a doll snapshot into a short text and back. dollCode() packs a version byte, each slot's
 * state and the swap flags into bits, appends a CRC-32 and spells the bytes in URL-safe base64.
 * readDollCode() undoes these steps in reverse and refuses with a message at the first thing that
 * does not fit. The bits carry no tags or lengths, so both sides must agree on field order and
 * widths. Both also lean on reachableTints(): its size sets the width of a tint field and its
 * order gives the numbers their meaning, so altering that table changes how existing codes read.
 */
#include "app/record/doll_code.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/record/reachable_tints.h"
#include "doll/snapshot_check.h"
#include "zelwick/utils/common.h"

namespace app {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kVariantBits = 4;
// The all-ones value 15 is kept back as a mark, so variants 1 to 15 are stored as 0 to 14. Variant
// 2 is written as 0001; variant 16, zero or a negative one takes 1111 first.
constexpr std::uint32_t kVariantEscape = (1u << kVariantBits) - 1;  // then 32 bits of the number

class BitWriter {
 public:
  // Highest bit first, with no alignment between values. A zero byte is added whenever the last
  // one is full, so bits not written stay zero, and the reader counts on that padding. After
  // put(5, 3) on an empty writer the byte is 10100000 and fill_ is 3.
  void put(std::uint64_t v, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (fill_ == 0) bytes_.push_back(0);
      if ((v >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> fill_);
      fill_ = (fill_ + 1) % 8;
    }
  }
  // Mutable so that the checksum can be appended in place. Bytes added this way bypass fill_, so
  // no put() may follow them.
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  int fill_ = 0;
};

// Reads in the order BitWriter writes. It holds only a view, so the bytes must outlive it.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // False once the bits run out.
  bool get(int bits, std::uint64_t& v) {
    v = 0;
    for (int i = 0; i < bits; ++i) {
      if (at_ >= bytes_.size() * 8) return false;
      v = (v << 1) | ((bytes_[at_ / 8] >> (7 - at_ % 8)) & 1);
      ++at_;
    }
    return true;
  }
  // What is left after the last whole byte read, all zero.
  bool onlyPaddingLeft() const {
    for (std::size_t b = at_; b < bytes_.size() * 8; ++b)
      if ((bytes_[b / 8] >> (7 - b % 8)) & 1) return false;
    // Zeros alone are not enough: eight or more bits left would be a whole unread byte, which the
    // writer does not leave behind.
    return bytes_.size() * 8 - at_ < 8;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Places in reachableTints(), then two escapes: a swatch of any colour (24 bits), any tint
// at all (eight doubles).
int tintBits() {
  const std::uint64_t values = reachableTints().size() + 2;
  // The width of the largest number, values - 1. With 100 tints there are 102 values, the largest
  // is 101, and 7 bits hold it.
  return static_cast<int>(std::bit_width(values - 1));
}
std::uint32_t swatchEscape() { return static_cast<std::uint32_t>(reachableTints().size()); }
std::uint32_t anyEscape() { return swatchEscape() + 1; }

// The colour whose swatch tint `t` is, if it is one.
bool swatchColor(const engine::ColorTransform& t, zelwick::utils::ColorValue& c) {
  // Rounds the multipliers to a 24-bit colour (0.5 becomes 128), then builds the swatch tint of
  // that colour and compares. Only an exact match counts, so the short form loses nothing. `c` is
  // written even when the answer is false.
  auto channel = [](double m) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(m, 0.0, 1.0) * 255));
  };
  c = channel(t.redMultiplier) << 16 | channel(t.greenMultiplier) << 8 | channel(t.blueMultiplier);
  return zelwick::utils::Common::GetColorTransform(c) == t;
}

std::uint32_t crcOf(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

std::string base64url(std::span<const std::uint8_t> bytes) {
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::uint8_t b : bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    // Only the low `bits` bits of acc are still pending. The mask drops the spent ones above them,
    // so they may run off the top of the accumulator.
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(acc >> bits) & 63];
    }
  }
  // One or two bytes beyond a multiple of three leave 2 or 4 bits, moved up with zeros below them.
  // No '=' is added; the reader works out the byte count from the length.
  if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
  return out;
}

// The inverse of kAlphabet, so the two must change together.
int alphabetIndex(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '-') return 62;
  if (ch == '_') return 63;
  return -1;
}

std::string shown(char ch) {
  if (ch > 0x20 && ch < 0x7F) return std::string("'") + ch + "'";
  char buf[8];
  // The cast keeps a negative char from being sign-extended: byte 0xE2 gives \xE2, which fits buf,
  // not \xFFFFFFE2.
  std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(ch));
  return buf;
}

}  // namespace

std::string dollCode(const doll::DollSnapshot& snap) {
  BitWriter w;
  w.put(kCodeVersion, 8);
  const int tb = tintBits();
  for (const doll::SlotState& s : snap.slots) {
    if (s.variant >= 1 && static_cast<std::uint32_t>(s.variant) <= kVariantEscape) {
      w.put(static_cast<std::uint32_t>(s.variant - 1), kVariantBits);
    } else {
      w.put(kVariantEscape, kVariantBits);
      w.put(static_cast<std::uint32_t>(s.variant), 32);
    }
    w.put(s.shown ? 1 : 0, 1);
    zelwick::utils::ColorValue c = 0;
    // The shortest form that is exact wins: a table number, then a number plus 24 bits, then a
    // number plus 8 x 64 = 512 bits of raw doubles.
    if (int i = reachableTintIndex(s.tint); i >= 0) {
      w.put(static_cast<std::uint32_t>(i), tb);
    } else if (swatchColor(s.tint, c)) {
      w.put(swatchEscape(), tb);
      w.put(c, 24);
    } else {
      w.put(anyEscape(), tb);
      for (double v : s.tint.toArray()) w.put(std::bit_cast<std::uint64_t>(v), 64);
    }
  }
  for (bool swapped : snap.swapped) w.put(swapped ? 1 : 0, 1);
  std::vector<std::uint8_t>& bytes = w.bytes();
  // The checksum covers the version byte and the zero padding too, and goes in highest byte first,
  // as the reader rebuilds it.
  const std::uint32_t crc = crcOf(bytes);
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
  return base64url(bytes);
}

DollRead readDollCode(std::string_view code, std::span<const int> variantCounts) {
  DollRead r;
  // r.doll is assigned only after the last check, so a refusal carries no half-read doll.
  auto refuse = [&](std::string why) {
    r.error = std::move(why);
    return r;
  };
  auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
  while (!code.empty() && space(code.front())) code.remove_prefix(1);
  while (!code.empty() && space(code.back())) code.remove_suffix(1);
  if (code.empty()) return refuse("the code is empty");
  if (code.size() > kMaxCodeLength)
    return refuse("the code is longer than " + std::to_string(kMaxCodeLength) + " characters");

  std::vector<std::uint8_t> bytes;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const int v = alphabetIndex(code[i]);
    if (v < 0)
      return refuse("character " + std::to_string(i + 1) + " (" + shown(code[i]) +
                    ") is not part of any doll code");
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(acc >> bits));
    }
  }
  // The last character may carry only padding bits, and those are zero.
  if (bytes.size() < 6) return refuse("the code is too short to be a doll code");
  // Whole codes leave 0, 2 or 4 spare bits. Six mean a character lost or added: 5 characters make
  // 30 bits, three bytes and 6 over. Non-zero spare bits would let several texts stand for the
  // same bytes.
  if (bits >= 6 || (acc & ((1u << bits) - 1)) != 0)
    return refuse("the code is mistyped (it is not a whole code)");
  // At least six bytes are present here, so the body holds the version byte and at least one more.
  const std::size_t body = bytes.size() - 4;
  std::uint32_t stored = 0;
  for (std::size_t i = body; i < bytes.size(); ++i) stored = (stored << 8) | bytes[i];
  if (crcOf(std::span<const std::uint8_t>(bytes).first(body)) != stored)
    return refuse("the code is mistyped (its checksum does not match)");
  // Tested after the checksum, so a slip in the first characters is reported as a slip and not as
  // an unknown version.
  if (bytes[0] != kCodeVersion)
    return refuse("the code is of version " + std::to_string(bytes[0]) +
                  "; this app reads version " + std::to_string(kCodeVersion));

  BitReader in(std::span<const std::uint8_t>(bytes).subspan(1, body - 1));
  const int tb = tintBits();
  const auto tints = reachableTints();
  doll::DollSnapshot snap;
  const char* shortBy = "the code is cut short";
  // The code does not say how many slots it holds; their number and order come from
  // snapshotSlots().
  for (std::size_t i = 0; i < doll::snapshotSlots().size(); ++i) {
    doll::SlotState s;
    std::uint64_t v = 0;
    if (!in.get(kVariantBits, v)) return refuse(shortBy);
    if (v == kVariantEscape) {
      if (!in.get(32, v)) return refuse(shortBy);
      // The narrowing restores the sign: 0xFFFFFFFF becomes -1.
      s.variant = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    } else {
      s.variant = static_cast<int>(v) + 1;
    }
    if (!in.get(1, v)) return refuse(shortBy);
    s.shown = v == 1;
    if (!in.get(tb, v)) return refuse(shortBy);
    if (v < tints.size()) {
      s.tint = tints[v];
    } else if (v == swatchEscape()) {
      if (!in.get(24, v)) return refuse(shortBy);
      s.tint = zelwick::utils::Common::GetColorTransform(static_cast<std::uint32_t>(v));
    } else if (v == anyEscape()) {
      std::array<double, 8> t{};
      for (double& x : t) {
        if (!in.get(64, v)) return refuse(shortBy);
        x = std::bit_cast<double>(v);
      }
      s.tint = engine::ColorTransform::fromArray(t);
    } else {
      // The field can hold more numbers than are in use: with 100 tints its 7 bits reach 127, and
      // 102 to 127 name nothing.
      return refuse(std::string(doll::snapshotSlots()[i]) + ": the code names tint " +
                    std::to_string(v) + ", which no palette has");
    }
    snap.slots.push_back(s);
  }
  for (bool& swapped : snap.swapped) {
    std::uint64_t v = 0;
    if (!in.get(1, v)) return refuse(shortBy);
    swapped = v == 1;
  }
  if (!in.onlyPaddingLeft()) return refuse("the code holds more than one doll");
  // A matching checksum only shows that the text arrived whole. The escapes can carry any 32-bit
  // variant and any doubles, so the decoded doll must pass both checks; a non-empty string is the
  // reason for refusing.
  if (std::string fault = doll::snapshotFault(snap, variantCounts); !fault.empty())
    return refuse(fault);
  if (std::string fault = unreachableTintFault(snap); !fault.empty()) return refuse(fault);
  r.doll = std::move(snap);
  return r;
}

}  // namespace app

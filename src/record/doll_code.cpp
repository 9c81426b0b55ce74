#include "record/doll_code.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "doll/snapshot_check.h"
#include "record/reachable_tints.h"
#include "zelwick/utils/common.h"

namespace app {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kVariantBits = 4;
constexpr std::uint32_t kVariantEscape = (1u << kVariantBits) - 1;  // then 32 bits of the number

class BitWriter {
 public:
  void put(std::uint64_t v, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (fill_ == 0) bytes_.push_back(0);
      if ((v >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> fill_);
      fill_ = (fill_ + 1) % 8;
    }
  }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  int fill_ = 0;
};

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
    return bytes_.size() * 8 - at_ < 8;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Places in reachableTints(), then two escapes: a swatch of any colour (24 bits; version 1
// only), any tint at all (eight doubles).
int tintBits() {
  const std::uint64_t values = reachableTints().size() + 2;
  return static_cast<int>(std::bit_width(values - 1));
}
std::uint32_t swatchEscape() { return static_cast<std::uint32_t>(reachableTints().size()); }
std::uint32_t anyEscape() { return swatchEscape() + 1; }

// From version 2 a tint is a flag, then either a place in reachableTints() (or the escape to
// any tint), or a colour of one's own: a flag, then the colour's 24 bits when it is new, or
// else its place among the colours of one's own met so far. With every slot wearing a colour
// of its own, all different, the code stays within kMaxReachableCodeLength.
int tableBits(std::size_t colors) {
  return colors <= 1 ? 0 : static_cast<int>(std::bit_width(colors - 1));
}

void putAnyTint(BitWriter& w, const engine::ColorTransform& t) {
  w.put(anyEscape(), tintBits());
  for (double v : t.toArray()) w.put(std::bit_cast<std::uint64_t>(v), 64);
}

void putTint(BitWriter& w, const engine::ColorTransform& t, std::vector<std::uint32_t>& own) {
  if (int i = reachableTintIndex(t); i >= 0) {
    w.put(0, 1);
    w.put(static_cast<std::uint32_t>(i), tintBits());
  } else if (std::optional<std::uint32_t> c = swatchColorOf(t)) {
    w.put(1, 1);
    auto at = std::find(own.begin(), own.end(), *c);
    if (at == own.end()) {
      w.put(1, 1);
      w.put(*c, 24);
      own.push_back(*c);
    } else {
      w.put(0, 1);
      w.put(static_cast<std::uint32_t>(at - own.begin()), tableBits(own.size()));
    }
  } else {
    w.put(0, 1);
    putAnyTint(w, t);
  }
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
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(acc >> bits) & 63];
    }
  }
  if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
  return out;
}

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
  std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(ch));
  return buf;
}

}  // namespace

std::string dollCode(const doll::DollSnapshot& snap) {
  BitWriter w;
  w.put(kCodeVersion, 8);
  std::vector<std::uint32_t> own;
  for (const doll::SlotState& s : snap.slots) {
    if (s.variant >= 1 && static_cast<std::uint32_t>(s.variant) <= kVariantEscape) {
      w.put(static_cast<std::uint32_t>(s.variant - 1), kVariantBits);
    } else {
      w.put(kVariantEscape, kVariantBits);
      w.put(static_cast<std::uint32_t>(s.variant), 32);
    }
    w.put(s.shown ? 1 : 0, 1);
    putTint(w, s.tint, own);
  }
  for (bool swapped : snap.swapped) w.put(swapped ? 1 : 0, 1);
  std::vector<std::uint8_t>& bytes = w.bytes();
  const std::uint32_t crc = crcOf(bytes);
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
  return base64url(bytes);
}

namespace {

// The code's characters as bytes, checksum and version checked: what follows the version, in
// `payload`. The reason it is no doll code, or empty.
std::string unpackCode(std::string_view code, std::vector<std::uint8_t>& payload, int& version) {
  auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
  while (!code.empty() && space(code.front())) code.remove_prefix(1);
  while (!code.empty() && space(code.back())) code.remove_suffix(1);
  if (code.empty()) return "the code is empty";
  if (code.size() > kMaxCodeLength)
    return "the code is longer than " + std::to_string(kMaxCodeLength) + " characters";

  std::vector<std::uint8_t> bytes;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const int v = alphabetIndex(code[i]);
    if (v < 0)
      return "character " + std::to_string(i + 1) + " (" + shown(code[i]) +
             ") is not part of any doll code";
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(acc >> bits));
    }
  }
  // The last character may carry only padding bits, and those are zero.
  if (bytes.size() < 6) return "the code is too short to be a doll code";
  if (bits >= 6 || (acc & ((1u << bits) - 1)) != 0)
    return "the code is mistyped (it is not a whole code)";
  const std::size_t body = bytes.size() - 4;
  std::uint32_t stored = 0;
  for (std::size_t i = body; i < bytes.size(); ++i) stored = (stored << 8) | bytes[i];
  if (crcOf(std::span<const std::uint8_t>(bytes).first(body)) != stored)
    return "the code is mistyped (its checksum does not match)";
  if (bytes[0] < 1 || bytes[0] > kCodeVersion)
    return "the code is of version " + std::to_string(bytes[0]) +
           "; this app reads versions 1 to " + std::to_string(kCodeVersion);
  version = bytes[0];
  payload.assign(bytes.begin() + 1, bytes.begin() + static_cast<std::ptrdiff_t>(body));
  return {};
}

constexpr const char* kShortBy = "the code is cut short";

// What a code holds besides its bits: its version and the colours of one's own met so far.
struct CodeReading {
  int version = kCodeVersion;
  std::vector<std::uint32_t> own;
};

// A colour of one's own (version 2): new, or one met before.
std::string readOwnTint(BitReader& in, CodeReading& code, engine::ColorTransform& tint) {
  std::uint64_t v = 0;
  if (!in.get(1, v)) return kShortBy;
  if (v == 1) {
    if (!in.get(24, v)) return kShortBy;
    code.own.push_back(static_cast<std::uint32_t>(v));
    v = code.own.size() - 1;
  } else {
    if (code.own.empty()) return "the code names a colour of its own before it gives any";
    if (!in.get(tableBits(code.own.size()), v)) return kShortBy;
    if (v >= code.own.size())
      return "the code names colour of its own " + std::to_string(v + 1) + " of " +
             std::to_string(code.own.size());
  }
  tint = zelwick::utils::Common::GetColorTransform(code.own[v]);
  return {};
}

// The tint of slot `slot`: one of the tints a palette reaches, a swatch's colour, or any.
std::string readTint(BitReader& in, std::size_t slot, CodeReading& code,
                     engine::ColorTransform& tint) {
  const auto tints = reachableTints();
  std::uint64_t v = 0;
  if (code.version >= 2) {
    if (!in.get(1, v)) return kShortBy;
    if (v == 1) return readOwnTint(in, code, tint);
  }
  if (!in.get(tintBits(), v)) return kShortBy;
  if (v < tints.size()) {
    tint = tints[v];
  } else if (v == swatchEscape() && code.version == 1) {
    if (!in.get(24, v)) return kShortBy;
    tint = zelwick::utils::Common::GetColorTransform(static_cast<std::uint32_t>(v));
  } else if (v == anyEscape()) {
    std::array<double, 8> t{};
    for (double& x : t) {
      if (!in.get(64, v)) return kShortBy;
      x = std::bit_cast<double>(v);
    }
    tint = engine::ColorTransform::fromArray(t);
  } else {
    return std::string(doll::snapshotSlots()[slot]) + ": the code names tint " + std::to_string(v) +
           ", which no palette has";
  }
  return {};
}

// Slot `slot`'s variant, shown flag and tint.
std::string readSlot(BitReader& in, std::size_t slot, CodeReading& code, doll::SlotState& s) {
  std::uint64_t v = 0;
  if (!in.get(kVariantBits, v)) return kShortBy;
  if (v == kVariantEscape) {
    if (!in.get(32, v)) return kShortBy;
    s.variant = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
  } else {
    s.variant = static_cast<int>(v) + 1;
  }
  if (!in.get(1, v)) return kShortBy;
  s.shown = v == 1;
  return readTint(in, slot, code, s.tint);
}

}  // namespace

DollRead readDollCode(std::string_view code, std::span<const int> variantCounts) {
  DollRead r;
  auto refuse = [&](std::string why) {
    r.error = std::move(why);
    return r;
  };
  std::vector<std::uint8_t> payload;
  CodeReading reading;
  if (std::string why = unpackCode(code, payload, reading.version); !why.empty())
    return refuse(why);
  BitReader in(payload);
  doll::DollSnapshot snap;
  for (std::size_t i = 0; i < doll::snapshotSlots().size(); ++i) {
    doll::SlotState s;
    if (std::string why = readSlot(in, i, reading, s); !why.empty()) return refuse(why);
    snap.slots.push_back(s);
  }
  for (bool& swapped : snap.swapped) {
    std::uint64_t v = 0;
    if (!in.get(1, v)) return refuse(kShortBy);
    swapped = v == 1;
  }
  if (!in.onlyPaddingLeft()) return refuse("the code holds more than one doll");
  if (std::string fault = doll::snapshotFault(snap, variantCounts); !fault.empty())
    return refuse(fault);
  if (std::string fault = unreachableTintFault(snap); !fault.empty()) return refuse(fault);
  r.doll = std::move(snap);
  return r;
}

}  // namespace app

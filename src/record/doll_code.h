#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "record/doll_record.h"

namespace app {

// The doll code: the record packed into text that a script line or a chat message carries
// whole (letters, digits, '-' and '_'), with a CRC-32 so that a mistyped code is refused
// rather than read as another doll. Every state a user can reach packs into at most
// kMaxReachableCodeLength characters; a tint no palette has packs longer. The format is in
// docs/doll-record.md.
inline constexpr std::size_t kMaxReachableCodeLength = 300;
// Longer text is no code at all (a doll whose every tint is off the palettes stays below).
inline constexpr std::size_t kMaxCodeLength = 8192;
// Version 1 codes (every colour a palette's) are still read.
inline constexpr int kCodeVersion = 2;

std::string dollCode(const doll::DollSnapshot& snap);

// Reads a code strictly, as readRecordJson reads a record. Spaces around it are ignored.
DollRead readDollCode(std::string_view code, std::span<const int> variantCounts);

}  // namespace app

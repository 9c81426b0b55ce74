/*
 * Recognises a PNG by its first eight bytes alone.
 */
#include "platform/photo_library.h"

#include <algorithm>
#include <array>

namespace platform {

bool looksLikePng(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1a, '\n'};
  // Checking the size first keeps std::equal within the span; a bare 8-byte signature is refused.
  return bytes.size() > kSignature.size() &&
         std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

}  // namespace platform

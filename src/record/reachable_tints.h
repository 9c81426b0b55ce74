#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "doll/doll_snapshot.h"
#include "engine/color_transform.h"

namespace app {

// Every tint a user can give a slot, in a fixed order: the identity, the eyebrow's start
// tint, then the swatch tint of every colour of the built-in schemes (the colour panel's
// fourteen families, then the random colours' own), each colour once. The doll code stores a
// tint as its place in this list.
std::span<const engine::ColorTransform> reachableTints();

// Its place in reachableTints(), or -1.
int reachableTintIndex(const engine::ColorTransform& tint);

// The 24-bit colour whose swatch tint `tint` is, exactly; nothing for any other tint. A colour
// of one's own tints as a swatch of that colour would, so these are every tint the app gives
// besides the identity and the eyebrow's start tint.
std::optional<std::uint32_t> swatchColorOf(const engine::ColorTransform& tint);

// Why a doll read from outside wears a tint no swatch of any colour gives (empty when it wears
// none). Such a doll is refused: the app never shows it, and its code could pass the length
// codes keep.
std::string unreachableTintFault(const doll::DollSnapshot& snap);

}  // namespace app

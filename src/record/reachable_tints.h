#pragma once

#include <span>

#include "engine/color_transform.h"

namespace app {

// Every tint a user can give a slot, in a fixed order: the identity, the eyebrow's start
// tint, then the swatch tint of every colour of the built-in schemes (the colour panel's
// fourteen families, then the random colours' own), each colour once. The doll code stores a
// tint as its place in this list.
std::span<const engine::ColorTransform> reachableTints();

// Its place in reachableTints(), or -1.
int reachableTintIndex(const engine::ColorTransform& tint);

}  // namespace app

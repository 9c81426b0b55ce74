#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/color_transform.h"

namespace render {

// Applies `t` to n premultiplied ARGB32 pixels: unpremultiply, c * m + o, clamp to 0..255,
// premultiply. `src` and `dst` may be the same buffer. Written so that GCC vectorizes the
// inner loops at -O2/-O3 (float math, plain comparisons, no division per pixel).
void applyColorTransform(const std::uint32_t* src, std::uint32_t* dst, std::size_t n,
                         const engine::ColorTransform& t);

// The transform of one straight 0xAARRGGBB colour, rounded to whole channel values.
std::uint32_t transformStraight(std::uint32_t argb, const engine::ColorTransform& t);

// Straight 0xAARRGGBB to premultiplied and back (rounded to nearest).
std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t premul);

}  // namespace render

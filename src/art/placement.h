#pragma once

// Internal to the art layer: a node's transform attribute.

#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace art::detail {

// The largest coordinate or scale the art may use.
inline constexpr double kMaxMagnitude = 1e6;

// translate, scale and axis-aligned matrix, in a list (composed like SVG: left is outer).
// Throws LoadError at file:line for anything else, or a placement too large or too small.
engine::Placement parsePlacement(std::string_view s, const std::string& file, int line);

}  // namespace art::detail

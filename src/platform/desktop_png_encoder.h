#pragma once

#include <cstdint>
#include <vector>

#include "engine/bitmap.h"

namespace platform {

// A picture as PNG bytes, made for speed: zlib data from libdeflate at its fastest level and
// the "up" filter on every row. An opaque picture is stored as RGB, any other as straight RGBA.
// Empty when the picture is empty or memory runs out.
std::vector<std::uint8_t> encodePng(const engine::Bitmap& picture);

}  // namespace platform

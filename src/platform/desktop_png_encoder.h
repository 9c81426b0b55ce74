#pragma once

#include <cstdint>
#include <vector>

#include "engine/bitmap.h"

namespace platform {

// A picture as PNG bytes, made for speed: the "up" filter on every row, zlib at its fastest
// level, and bands of rows compressed side by side on up to four threads (joined into the
// one stream a PNG holds). An opaque picture is stored as RGB, any other as straight RGBA.
// Empty when the picture is empty or memory runs out.
std::vector<std::uint8_t> encodePng(const engine::Bitmap& picture);

}  // namespace platform

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "platform/picture_text.h"

namespace platform {

// A picture as PNG bytes, made for speed: the "up" filter on every row, zlib at its fastest
// level, and bands of rows compressed side by side on up to four threads (joined into the
// one stream a PNG holds). An opaque picture is stored as RGB, any other as straight RGBA.
// `texts` go into iTXt chunks ahead of the image data. Empty when the picture is empty,
// memory runs out or a text cannot be stored.
std::vector<std::uint8_t> encodePng(const engine::Bitmap& picture,
                                    std::span<const PictureText> texts = {});

// encodePng() written to `path`. False with `error` ("PATH: why") filled on failure; no
// half-written file is left behind. The one PNG writer of the app: saved pictures and script
// captures alike.
bool writePngFile(const engine::Bitmap& picture, const std::string& path, std::string* error,
                  std::span<const PictureText> texts = {});

}  // namespace platform

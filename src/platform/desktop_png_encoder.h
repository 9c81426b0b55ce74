#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bitmap.h"

namespace platform {

// A text chunk (iTXt, UTF-8, uncompressed) stored after the header: keyword (1 to 79
// Latin-1 characters) and text.
struct PngText {
  std::string keyword;
  std::string text;
};

// A picture (premultiplied ARGB32) as PNG bytes, made for speed: the "up" filter on every
// row, zlib at its fastest level, and bands of rows compressed side by side on up to four
// threads (joined into the one stream a PNG holds). An opaque picture is stored as RGB, any
// other as straight RGBA. Empty when the picture is empty or memory runs out. The one PNG
// writer of the app: saved pictures and script captures alike.
std::vector<std::uint8_t> encodePng(const engine::Bitmap& picture,
                                    const std::vector<PngText>& texts = {});

// encodePng() written to `path`. False with `error` ("PATH: why") filled on failure; no
// half-written file is left behind.
bool writePngFile(const engine::Bitmap& picture, const std::string& path, std::string* error,
                  const std::vector<PngText>& texts = {});

}  // namespace platform

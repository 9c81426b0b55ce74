#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture_text.h"

namespace platform {

// The start of a PNG through libpng: signature, IHDR and one uncompressed iTXt chunk per
// text, so the texts stand ahead of the image data. `colorType` is a PNG colour type (2 RGB,
// 6 RGBA), 8 bits a channel, no interlace. Empty when libpng refuses (a keyword it cannot
// store, say).
std::vector<std::uint8_t> pngHead(int width, int height, int colorType,
                                  std::span<const PictureText> texts);

// The text of `keyword` in PNG bytes held in memory, read with libpng up to the image data.
PictureTextRead pngTextFromBytes(std::span<const std::uint8_t> bytes, std::string_view keyword);

// Picture files on the desktop's file system: PNG, at most kMaxPictureFileBytes, chunks
// ahead of the image data at most kMaxPictureChunkBytes, whole to the end chunk.
class DesktopPictureTextReader final : public PictureTextReader {
 public:
  PictureTextRead read(const std::string& file, std::string_view keyword) override;
};

}  // namespace platform

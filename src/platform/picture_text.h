#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A text a saved picture carries beside its pixels, under a keyword (in a PNG: an iTXt chunk
// ahead of the image data).
struct PictureText {
  std::string keyword;
  std::string text;
};

// What reading a picture's text gave: the text, or why there is none.
struct PictureTextRead {
  // What kind of fault, for a word on the screen; the error says it in full.
  enum class Fault { None, Missing, Unreadable, NoText };
  std::optional<std::string> text;
  std::string error;  // a short reason for a person; empty when `text` is set
  Fault fault = Fault::None;
};

// Limits that keep a read quick and small whatever the file is.
inline constexpr std::size_t kMaxPictureFileBytes = 50u << 20;   // 50 MB
inline constexpr std::size_t kMaxPictureChunkBytes = 64u << 10;  // 64 KB

// Reads the text of one keyword from a picture file, without decoding its pixels. Never
// blocks on what is not a regular file (a folder, a FIFO, a device is refused as such).
class PictureTextReader {
 public:
  virtual ~PictureTextReader() = default;
  virtual PictureTextRead read(const std::string& file, std::string_view keyword) = 0;
};

}  // namespace platform

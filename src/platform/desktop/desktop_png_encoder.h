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

// A PNG made a band of rows at a time, for a picture too large to hold whole: the head (with
// its texts, ahead of the image data) first, then each band's image data in order of rows,
// then the end. Each band is filtered and deflated on its own, on any thread, as encodePng
// does with its own bands, and the bands joined make the one stream a PNG holds.
class PngBandWriter {
 public:
  // RGBA when `alpha`, else RGB (the pixels' alpha is then left out).
  PngBandWriter(int width, int height, bool alpha);

  // Signature, IHDR and one iTXt chunk per text; empty when libpng refuses.
  std::vector<std::uint8_t> head(std::span<const PictureText> texts) const;

  struct Deflated {
    int y0 = 0, y1 = 0;
    std::vector<std::uint8_t> bytes;
    unsigned long adler = 1;
    std::size_t rawBytes = 0;
    bool ok = false;
  };
  // Rows [y0, y0 + count) of premultiplied pixels, one after another from `rows`; `above` is
  // row y0 - 1 (null for the first band). Safe on any thread.
  Deflated deflate(const std::uint32_t* rows, int y0, int count, const std::uint32_t* above) const;
  // Appends the band's image data chunk to `out`. Bands come in order of rows; false when one
  // failed, comes out of order or runs past the picture.
  bool addBand(const Deflated& band, std::vector<std::uint8_t>& out);
  // The end chunk, once every row is in (else false).
  bool end(std::vector<std::uint8_t>& out) const;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_, channels_;
  int nextRow_ = 0;
  unsigned long adler_ = 1;
};

// encodePng() written to `path`. False with `error` ("PATH: why") filled on failure; no
// half-written file is left behind. The one PNG writer of the app: saved pictures and script
// captures alike.
bool writePngFile(const engine::Bitmap& picture, const std::string& path, std::string* error,
                  std::span<const PictureText> texts = {});

}  // namespace platform

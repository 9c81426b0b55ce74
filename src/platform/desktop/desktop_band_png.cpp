#include "platform/desktop/desktop_band_png.h"

#include <algorithm>
#include <vector>

#include "engine/bitmap.h"
#include "engine/row_bands.h"
#include "platform/desktop/desktop_png_encoder.h"

namespace platform {
namespace {

// A band of about a million pixels (4 MB), four of them at once: enough rows per band that
// librsvg's cost of going over a picture's paths once per band stays small beside the
// drawing, and few enough bands in flight that a 16384-pixel picture stays within tens of MB.
constexpr long long kBandPixels = 1LL << 20;
constexpr int kBandsAtOnce = 4;
constexpr int kMinRows = 16;

}  // namespace

bool writeBandedPng(const BandedPicture& picture, std::span<const PictureText> texts,
                    PictureFileDraft& draft, std::string& error) {
  const int w = picture.width(), h = picture.height();
  PngBandWriter png(w, h, picture.alpha());
  std::vector<std::uint8_t> bytes = png.head(texts);
  if (bytes.empty()) {
    error = "the picture's doll record could not be stored";
    return false;
  }
  if (!draft.write(bytes)) {
    error = draft.error();
    return false;
  }
  const int rows = static_cast<int>(
      std::clamp<long long>(kBandPixels / std::max(w, 1), kMinRows, std::max(h, kMinRows)));
  // Each band is drawn with the row above it, which the PNG's filter takes its differences from.
  std::vector<engine::Bitmap> buffers;
  buffers.reserve(kBandsAtOnce);
  for (int i = 0; i < kBandsAtOnce; ++i) buffers.emplace_back(w, rows + 1);
  std::vector<PngBandWriter::Deflated> done(kBandsAtOnce);
  for (int top = 0; top < h; top += rows * kBandsAtOnce) {
    std::vector<engine::RowBand> wave;
    for (int i = 0; i < kBandsAtOnce && top + i * rows < h; ++i)
      wave.push_back({i, top + i * rows, std::min(h, top + (i + 1) * rows)});
    engine::runBands(wave, [&](const engine::RowBand& b) {
      const int first = std::max(0, b.y0 - 1);
      std::uint32_t* px = buffers[static_cast<std::size_t>(b.index)].pixels.data();
      // A picture librsvg cannot draw is left out, as the screen leaves it out.
      picture.drawRows(first, b.y1 - first, px);
      const std::uint32_t* band = px + static_cast<std::size_t>(b.y0 - first) * w;
      done[static_cast<std::size_t>(b.index)] =
          png.deflate(band, b.y0, b.y1 - b.y0, b.y0 > 0 ? px : nullptr);
    });
    for (std::size_t i = 0; i < wave.size(); ++i) {
      bytes.clear();
      if (!png.addBand(done[i], bytes)) {
        error = "out of memory while compressing the picture";
        return false;
      }
      done[i] = {};
      if (!draft.write(bytes)) {
        error = draft.error();
        return false;
      }
    }
  }
  bytes.clear();
  if (!png.end(bytes) || !draft.write(bytes)) {
    error = draft.ok() ? "the picture could not be finished" : draft.error();
    return false;
  }
  return true;
}

}  // namespace platform

/*
 * Draws a banded picture whole, for libraries that store only complete bitmaps, and tests bytes
 * for the PNG signature.
 */
#include "platform/photo_library.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace platform {

void PhotoLibrary::addBandedPicture(std::shared_ptr<const BandedPicture> picture,
                                    std::vector<PictureText> texts, Done done) {
  const std::shared_ptr<const BandedPicture> p = std::move(picture);
  engine::Bitmap whole;
  if (p && p->width() > 0 && p->height() > 0) {
    whole = engine::Bitmap(p->width(), p->height());
    p->drawRows(0, p->height(), whole.pixels.data());
  }
  // A null or zero-sized picture gets here as a default bitmap, so addPicture still decides the
  // outcome and holds `done`.
  addPicture(std::move(whole), std::move(texts), std::move(done));
}

bool looksLikePng(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1a, '\n'};
  // The size test comes first so std::equal never reads past a short span; exactly 8 bytes, a bare
  // signature, gives false.
  return bytes.size() > kSignature.size() &&
         std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

}  // namespace platform

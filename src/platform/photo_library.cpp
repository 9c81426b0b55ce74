#include "platform/photo_library.h"

#include <algorithm>
#include <array>

namespace platform {

void PhotoLibrary::addBandedPicture(std::shared_ptr<const BandedPicture> picture,
                                    std::vector<PictureText> texts, Done done) {
  engine::Bitmap whole;
  if (picture && picture->width() > 0 && picture->height() > 0) {
    whole = engine::Bitmap(picture->width(), picture->height());
    picture->drawRows(0, picture->height(), whole.pixels.data());
  }
  addPicture(std::move(whole), std::move(texts), std::move(done));
}

bool looksLikePng(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1a, '\n'};
  return bytes.size() > kSignature.size() &&
         std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "platform/banded_picture.h"
#include "platform/picture_text.h"

namespace platform {

// How adding one picture ended.
struct PictureStored {
  bool ok = false;
  // Where the picture is; after a failure, the file it was meant for (or the folder).
  std::string file;
  std::string reason;  // why it failed; empty on success
};

// The user's photo library.
class PhotoLibrary {
 public:
  using Done = std::function<void(const PictureStored&)>;

  virtual ~PhotoLibrary() = default;
  virtual bool canAddPictures() const = 0;
  // Takes the picture and stores it, never replacing another one, with `texts` in the file
  // beside the pixels. Encoding and writing may happen off the event loop; `done` runs later
  // on the loop, as its own event, once the picture is complete under its name, or has failed.
  virtual void addPicture(engine::Bitmap picture, std::vector<PictureText> texts, Done done) = 0;
  // The same for a picture drawn a band of rows at a time as it is stored, so that memory
  // holds a few bands whatever its size. By default it is drawn whole and added as above.
  virtual void addBandedPicture(std::shared_ptr<const BandedPicture> picture,
                                std::vector<PictureText> texts, Done done);
};

// True when the bytes start with the PNG signature.
bool looksLikePng(std::span<const std::uint8_t> bytes);

}  // namespace platform

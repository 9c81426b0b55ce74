#pragma once

#include "platform/photo_library.h"

namespace platform {

// Headless: a photo library that a script can turn into one the device does not have.
class ScriptedPhotoSupport final : public PhotoLibrary {
 public:
  explicit ScriptedPhotoSupport(PhotoLibrary& inner) : inner_(inner) {}

  // Whether the device has a library at all. A folder that cannot take the picture is a
  // failed save, with its reason, not a missing library.
  bool canAddPictures() const override { return supported_; }
  void addPicture(engine::Bitmap picture, std::vector<PictureText> texts, Done done) override {
    inner_.addPicture(std::move(picture), std::move(texts), std::move(done));
  }
  void addBandedPicture(std::shared_ptr<const BandedPicture> picture,
                        std::vector<PictureText> texts, Done done) override {
    inner_.addBandedPicture(std::move(picture), std::move(texts), std::move(done));
  }
  void setSupported(bool s) { supported_ = s; }

 private:
  PhotoLibrary& inner_;
  bool supported_ = true;
};

}  // namespace platform

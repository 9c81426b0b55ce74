#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/photo_library.h"

namespace platform {

// Test and headless double: keeps the pictures in memory; can play a device that cannot add
// pictures at all.
class RecordingPhotoLibrary final : public PhotoLibrary {
 public:
  bool canAddPictures() const override { return supported_; }
  std::optional<std::string> addPicture(std::span<const std::uint8_t> png) override {
    if (!supported_) return std::nullopt;
    pictures_.emplace_back(png.begin(), png.end());
    return "memory:" + std::to_string(pictures_.size());
  }

  void setSupported(bool s) { supported_ = s; }
  const std::vector<std::vector<std::uint8_t>>& pictures() const { return pictures_; }

 private:
  bool supported_ = true;
  std::vector<std::vector<std::uint8_t>> pictures_;
};

}  // namespace platform

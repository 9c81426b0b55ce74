#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// The user's photo library. Pictures come already encoded as PNG by the caller.
class PhotoLibrary {
 public:
  virtual ~PhotoLibrary() = default;
  virtual bool canAddPictures() const = 0;
  // Adds one picture and never replaces another. Returns where it went, or nothing when it
  // could not be stored (the reason is logged).
  virtual std::optional<std::string> addPicture(std::span<const std::uint8_t> png) = 0;
};

// True when the bytes start with the PNG signature.
bool looksLikePng(std::span<const std::uint8_t> bytes);

}  // namespace platform

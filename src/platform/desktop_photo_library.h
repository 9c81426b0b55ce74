#pragma once

#include <functional>
#include <string>

#include "platform/debug_log.h"
#include "platform/photo_library.h"

namespace platform {

// PNG files in a folder (the XDG pictures folder, or one given on the command line), named
// `<stem>.png`, then `<stem>-2.png`, ... Each is written to a temporary file in the same folder
// and renamed to a name that is free, so no picture is ever overwritten or left half written.
class DesktopPhotoLibrary final : public PhotoLibrary {
 public:
  // The stem of the next name; by default "dollmaker-YYYYMMDD-HHMMSS" in local time.
  using NameStem = std::function<std::string()>;

  DesktopPhotoLibrary(std::string folder, DebugLog& log, NameStem stem = {});

  bool canAddPictures() const override { return true; }
  std::optional<std::string> addPicture(std::span<const std::uint8_t> png) override;

  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  DebugLog& log_;
  NameStem stem_;
};

}  // namespace platform

#pragma once

#include <string>
#include <vector>

#include "platform/picture_folder.h"

namespace platform {

// A folder on disk; the trash is the freedesktop trash, as GIO keeps it.
class DesktopPictureFolder final : public PictureFolder {
 public:
  explicit DesktopPictureFolder(std::string folder) : folder_(std::move(folder)) {}
  std::vector<Entry> pictures() override;
  std::string trash(const std::string& path) override;

 private:
  std::string folder_;
};

}  // namespace platform

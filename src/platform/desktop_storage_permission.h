#pragma once

#include <string>

#include "engine/event_loop.h"
#include "platform/storage_permission.h"

namespace platform {

// Granted when the pictures folder exists, or can be made, and a file can be created in it;
// refused otherwise. The folder is checked when the answer is given, one event after the ask.
class DesktopStoragePermission final : public StoragePermission {
 public:
  DesktopStoragePermission(engine::EventLoop& loop, std::string picturesFolder,
                           std::string documentsFolder);

  std::string documentUrl(std::string_view fileName) const override;
  bool request(Answer onAnswer) override;

  // The check itself, as the answer will give it.
  static bool folderUsable(const std::string& folder);

 private:
  engine::EventLoop& loop_;
  std::string pictures_;
  std::string documents_;
};

}  // namespace platform

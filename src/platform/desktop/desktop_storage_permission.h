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
  Refusal refusal() const override { return refusal_; }

  // The check itself, as the answer will give it; `why` says what is wrong when it fails.
  static bool folderUsable(const std::string& folder, std::string* why = nullptr);

 private:
  engine::EventLoop& loop_;
  std::string pictures_;
  std::string documents_;
  Refusal refusal_;
};

}  // namespace platform

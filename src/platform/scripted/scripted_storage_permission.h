#pragma once

#include <string>

#include "engine/event_loop.h"
#include "platform/storage_permission.h"

namespace platform {

// Test and headless double: every request gets the answer last set (granted at first), one
// event later; `Fail` makes the request itself fail, with no answer.
class ScriptedStoragePermission final : public StoragePermission {
 public:
  enum class Mode { Grant, Deny, Fail };

  explicit ScriptedStoragePermission(engine::EventLoop& loop,
                                     std::string documentsFolder = "/home/user/Documents")
      : loop_(loop), documents_(std::move(documentsFolder)) {}

  std::string documentUrl(std::string_view fileName) const override;
  bool request(Answer onAnswer) override;
  // A denial names the pictures folder and says the permission was refused.
  Refusal refusal() const override { return {picturesFolder_, "may not be used (the permission was refused)"}; }
  void setPicturesFolder(std::string folder) { picturesFolder_ = std::move(folder); }

  void setMode(Mode m) { mode_ = m; }
  // "grant", "deny" or "fail"; false for anything else (the mode stays).
  bool setMode(std::string_view word);
  Mode mode() const { return mode_; }
  int requests() const { return requests_; }

 private:
  engine::EventLoop& loop_;
  std::string documents_;
  std::string picturesFolder_;
  Mode mode_ = Mode::Grant;
  int requests_ = 0;
};

}  // namespace platform

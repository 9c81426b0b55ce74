#include "platform/scripted/scripted_storage_permission.h"

#include "platform/desktop/user_folders.h"

namespace platform {

std::string ScriptedStoragePermission::documentUrl(std::string_view fileName) const {
  std::string path = documents_;
  if (path.empty() || path.back() != '/') path += '/';
  return fileUrl(path + std::string(fileName));
}

bool ScriptedStoragePermission::request(Answer onAnswer) {
  ++requests_;
  if (mode_ == Mode::Fail) return false;
  // The mode at the time of asking decides, as a real prompt would have been put then.
  bool granted = mode_ == Mode::Grant;
  loop_.post([granted, fn = std::move(onAnswer)] {
    if (fn) fn(granted);
  });
  return true;
}

bool ScriptedStoragePermission::setMode(std::string_view word) {
  if (word == "grant") mode_ = Mode::Grant;
  else if (word == "deny") mode_ = Mode::Deny;
  else if (word == "fail") mode_ = Mode::Fail;
  else return false;
  return true;
}

}  // namespace platform

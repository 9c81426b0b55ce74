#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/debug_log.h"
#include "platform/key_value_store.h"

namespace platform {

// One key file per store, `<folder>/<name>.ini`, replaced atomically on every set (temporary
// file in the same folder, then rename), so a crash leaves the old or the new file, never half.
// A file that cannot be read or parsed (also a link, a pipe, a device or a folder in its place)
// is moved aside to `<name>.ini.corrupt-<time>`, logged, and the store starts empty; a value
// that is not a number reads as absent and stays in the file until it is set. Temporary files
// that an interrupted write left are removed when the store is opened. The app goes on either
// way.
class DesktopKeyValueStoreFactory final : public KeyValueStoreFactory {
 public:
  // `folder` is created on the first write when missing.
  DesktopKeyValueStoreFactory(std::string folder, DebugLog& log);

  std::unique_ptr<KeyValueStore> open(std::string_view name) override;

  const std::string& folder() const { return folder_; }
  // The file a store of this name lives in.
  std::string pathFor(std::string_view name) const;

 private:
  void removeStaleTemporaries(const std::string& recordName);

  std::string folder_;
  DebugLog& log_;
};

}  // namespace platform

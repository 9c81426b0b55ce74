#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace platform {

// A small persistent store of numbers, one per app and name (the consent record lives in one).
// A value set is kept for the next start of the app without any explicit flush.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // Absent when never set (or when the stored file could not be used).
  virtual std::optional<double> getNumber(std::string_view key) const = 0;
  // Never fails from the caller's view: a value that cannot be written out is still kept for
  // this run, and the failure is logged.
  virtual void setNumber(std::string_view key, double value) = 0;
};

class KeyValueStoreFactory {
 public:
  virtual ~KeyValueStoreFactory() = default;
  // Opens the store `name`, reading back what an earlier run left. Never returns null.
  virtual std::unique_ptr<KeyValueStore> open(std::string_view name) = 0;
};

}  // namespace platform

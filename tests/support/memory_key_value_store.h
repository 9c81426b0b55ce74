#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_value_store.h"

namespace platform {

// Test double: stores live in memory, shared by name for as long as the factory lives, so a
// second open of the same name sees what the first left, as the next start of the app would.
class MemoryKeyValueStoreFactory final : public KeyValueStoreFactory {
 public:
  using Values = std::map<std::string, double, std::less<>>;

  std::unique_ptr<KeyValueStore> open(std::string_view name) override;

  // What the store `name` holds now (empty when never opened).
  Values values(std::string_view name) const;
  // Sets a value as if an earlier run had left it.
  void preset(std::string_view name, std::string_view key, double value);
  // How many times any store was written to.
  int writes() const { return *writes_; }

 private:
  std::map<std::string, std::shared_ptr<Values>, std::less<>> stores_;
  std::shared_ptr<int> writes_ = std::make_shared<int>(0);
  std::shared_ptr<Values> valuesOf(std::string_view name);
};

}  // namespace platform

/*
 * Backs key-value stores with maps held by shared pointer. The factory finds or creates the map
 * for a name, and a store opened on it writes straight into that map and raises the factory's one
 * write counter. Both pointers are shared, so a store that outlives its factory still works.
 */
#include "memory_key_value_store.h"

namespace platform {
namespace {

class MemoryKeyValueStore final : public KeyValueStore {
 public:
  MemoryKeyValueStore(std::shared_ptr<MemoryKeyValueStoreFactory::Values> values,
                      std::shared_ptr<int> writes)
      : values_(std::move(values)), writes_(std::move(writes)) {}

  std::optional<double> getNumber(std::string_view key) const override {
    auto it = values_->find(key);
    if (it == values_->end()) return std::nullopt;
    return it->second;
  }
  void setNumber(std::string_view key, double value) override {
    (*values_)[std::string(key)] = value;
    ++*writes_;
  }

 private:
  std::shared_ptr<MemoryKeyValueStoreFactory::Values> values_;
  std::shared_ptr<int> writes_;
};

}  // namespace

std::shared_ptr<MemoryKeyValueStoreFactory::Values> MemoryKeyValueStoreFactory::valuesOf(
    std::string_view name) {
  auto it = stores_.find(name);
  if (it == stores_.end()) it = stores_.emplace(std::string(name), std::make_shared<Values>()).first;
  return it->second;
}

std::unique_ptr<KeyValueStore> MemoryKeyValueStoreFactory::open(std::string_view name) {
  return std::make_unique<MemoryKeyValueStore>(valuesOf(name), writes_);
}

MemoryKeyValueStoreFactory::Values MemoryKeyValueStoreFactory::values(std::string_view name) const {
  // Looks up without creating, and returns a copy that later writes do not change.
  auto it = stores_.find(name);
  return it == stores_.end() ? Values{} : *it->second;
}

// Goes round setNumber, so writes() does not count a preset value.
void MemoryKeyValueStoreFactory::preset(std::string_view name, std::string_view key, double value) {
  (*valuesOf(name))[std::string(key)] = value;
}

}  // namespace platform

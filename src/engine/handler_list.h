#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A handler's identity is its name, hashed once. Adding a handler whose key is already
// attached does nothing; removing an absent key does nothing.
struct HandlerKey {
  std::uint64_t value = 0;
  constexpr HandlerKey() = default;
  constexpr HandlerKey(std::string_view name) : value(hash(name)) {}  // NOLINT: implicit on purpose
  constexpr HandlerKey(const char* name) : HandlerKey(std::string_view(name)) {}
  static constexpr std::uint64_t hash(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
  }
  constexpr bool operator==(const HandlerKey&) const = default;
  // The key `name` of one object of several that share a list (two stages on one loop).
  static HandlerKey of(std::string_view name, const void* owner) {
    HandlerKey k(name);
    k.value ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(owner));
    return k;
  }
};

// Ordered list of handlers with identity. run() calls them in the order they were added.
// Re-entrancy: run() works on a copy, and skips a handler that an earlier one removed, so a
// handler may add or remove handlers (its own included) while the list runs.
template <class... Args>
class HandlerList {
 public:
  using Fn = std::function<void(Args...)>;

  bool add(HandlerKey key, Fn fn) {
    if (contains(key)) return false;
    entries_.push_back({key, std::move(fn)});
    return true;
  }
  bool remove(HandlerKey key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  bool contains(HandlerKey key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key; });
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

  void run(Args... args) {
    if (entries_.empty()) return;
    std::vector<Entry> snapshot = entries_;
    for (auto& e : snapshot)
      if (contains(e.key)) e.fn(args...);
  }

 private:
  struct Entry {
    HandlerKey key;
    Fn fn;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace app {

class AppRoot;

// What a script's `get` may read of the app, read-only: one named value per field.
struct TimerReading {
  std::int64_t intervalMs;
  bool running;
};
// std::monostate: unset (null).
using Reading = std::variant<std::monostate, bool, double, std::string, TimerReading>;

// The field's value, or nothing for a name the app does not know.
std::optional<Reading> readField(const AppRoot& app, std::string_view name);

}  // namespace app

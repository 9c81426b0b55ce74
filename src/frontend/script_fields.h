#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace frontend {

class AppHost;

// The value of a field that `get` reads, as JSON text (null while unset), or nothing for a
// name the table does not know.
std::optional<std::string> fieldJson(AppHost& host, std::string_view name);

}  // namespace frontend

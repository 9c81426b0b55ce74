#pragma once

#include <string>
#include <string_view>

namespace frontend {

// `text` with every byte that does not belong to a well-formed UTF-8 sequence replaced by
// U+FFFD, so that what the app prints as JSON is always valid UTF-8.
std::string validUtf8(std::string_view text);

// `text` fit for one line of a terminal: control bytes and invalid UTF-8 as \xNN escapes.
std::string printable(std::string_view text);

}  // namespace frontend

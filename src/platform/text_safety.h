#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `text` with every byte that does not belong to a well-formed UTF-8 sequence replaced by
// U+FFFD, so that what the app prints as JSON is always valid UTF-8.
std::string validUtf8(std::string_view text);

// How much of an outside text (a script's word, a file's line) a message quotes, and how long
// a line on standard error may get.
inline constexpr std::size_t kQuoteLimit = 300;
inline constexpr std::size_t kLineLimit = 2000;

// `text` fit for one line of a terminal: control bytes and invalid UTF-8 as \xNN escapes.
// Longer than `limit` bytes once escaped, it is cut there (never inside a character or an
// escape) and ends in "...".
std::string printable(std::string_view text, std::size_t limit = kLineLimit);

// `text` in single quotes for a message: printable, cut after kQuoteLimit bytes.
std::string quote(std::string_view text);

// A line that names outside texts unquoted (a debug line's file or folder): printable, and
// each run of characters without a space cut after kQuoteLimit bytes, so that a long name
// leaves room for the reason after it.
std::string printableLine(std::string_view line);

}  // namespace platform

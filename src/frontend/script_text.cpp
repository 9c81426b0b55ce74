// The script language as text: lines into commands, and the JSON its answers are written in.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <sstream>

#include "frontend/script.h"
#include "platform/text_safety.h"

namespace frontend {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

}  // namespace

// A path is the rest of the line, spaces and all.
const std::string& pathArgument(const ScriptCommand& c) {
  const std::string& path = c.rest;
  if (path.find('\0') != std::string::npos)
    throw ScriptError{c.line,
                      c.verb + ": the path " + platform::quote(path) + " contains a NUL byte"};
  return path;
}

std::string errorLine(const ScriptError& e) {
  return "script:" + std::to_string(e.line) + ": " + platform::printable(e.message);
}

std::string jsonString(const std::string& text) {
  const std::string s = platform::validUtf8(text);
  std::string o = "\"";
  for (unsigned char ch : s) {
    switch (ch) {
      case '"': o += "\\\""; break;
      case '\\': o += "\\\\"; break;
      case '\n': o += "\\n"; break;
      case '\t': o += "\\t"; break;
      case '\r': o += "\\r"; break;
      default:
        if (ch < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", ch);
          o += buf;
        } else {
          o += static_cast<char>(ch);
        }
    }
  }
  return o + "\"";
}

std::string jsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  if (v == 0) return "0";
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : "null";
}

std::optional<ScriptCommand> parseLine(std::string_view line, int number) {
  // Editors that save UTF-8 with a byte-order mark put it ahead of the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (number == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  // `type` types the rest of its line as it is: a colour's `#` starts no comment there.
  const std::size_t start = std::min(line.size(), line.find_first_not_of(" \t\r\v\f"));
  const std::string_view first = line.substr(start, line.find_first_of(" \t\r\v\f", start) - start);
  const bool typed = first == "type";
  if (auto hash = line.find('#'); hash != std::string_view::npos && !typed)
    line = line.substr(0, hash);
  auto w = words(std::string(line));
  if (w.empty()) return std::nullopt;
  constexpr std::string_view kBlank = " \t\r\v\f";
  std::string_view rest = line.substr(line.find(w.front()) + w.front().size());
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kBlank)));
  rest.remove_suffix(rest.size() - (rest.find_last_not_of(kBlank) + 1));
  return ScriptCommand{number, w.front(), std::vector<std::string>(w.begin() + 1, w.end()),
                       std::string(rest)};
}

std::vector<ScriptCommand> parseScript(std::istream& in) {
  std::vector<ScriptCommand> out;
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (auto c = parseLine(line, ++n)) out.push_back(std::move(*c));
  return out;
}

}  // namespace frontend

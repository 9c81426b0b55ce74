/*
 * Turns text such as "Ctrl+Z" into a KeyCombo and back, taking modifiers off the front until
 * isKeyName can judge what remains.
 */
#include "app/keys/key_combo.h"

#include <array>

namespace app {
namespace {

// The size must match the list: a spare element would be an empty name, and "ctrl+" would then
// parse.
constexpr std::array<std::string_view, 15> kNamedKeys = {
    "escape", "return",   "space", "tab", "left", "right", "up",       "down",
    "pageup", "pagedown", "home",  "end", "f6",   "f11",   "backspace"};

std::string lower(std::string_view s) {
  std::string o(s);
  for (char& c : o)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return o;
}

}  // namespace

bool isKeyName(std::string_view name) {
  if (name.size() == 1)
    return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
  for (std::string_view k : kNamedKeys)
    if (k == name) return true;
  return false;
}

std::optional<KeyCombo> parseKeyCombo(std::string_view text) {
  KeyCombo combo;
  std::string rest = lower(text);
  for (;;) {
    const auto plus = rest.find('+');
    if (plus == std::string::npos) break;
    const std::string mod = rest.substr(0, plus);
    bool* flag = mod == "ctrl"    ? &combo.ctrl
                 : mod == "shift" ? &combo.shift
                 : mod == "alt"   ? &combo.alt
                                  : nullptr;
    // An empty or unknown prefix finds no flag and a repeated one finds it set, so "+a" and
    // "ctrl+ctrl+a" fail.
    if (!flag || *flag) return std::nullopt;
    *flag = true;
    rest.erase(0, plus + 1);
  }
  if (!isKeyName(rest)) return std::nullopt;
  combo.key = rest;
  return combo;
}

// The key goes out unchecked: an empty one gives "ctrl+", which parseKeyCombo rejects.
std::string toString(const KeyCombo& c) {
  return std::string(c.ctrl ? "ctrl+" : "") + (c.shift ? "shift+" : "") + (c.alt ? "alt+" : "") +
         c.key;
}

}  // namespace app

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// A key press as the app understands it: a key name and the modifiers held.
// Names: escape, return, space, tab, left, right, up, down, pageup, pagedown, home, end, f11,
// backspace,
// the letters a to z and the digits 0 to 9.
struct KeyCombo {
  std::string key;
  bool ctrl = false, shift = false, alt = false;

  bool operator==(const KeyCombo&) const = default;
};

bool isKeyName(std::string_view name);

// "ctrl+shift+z": any of ctrl+, shift+ and alt+ (each once, in any order) before one key name;
// upper-case letters are taken as lower-case. Nothing for anything else.
std::optional<KeyCombo> parseKeyCombo(std::string_view text);

// The combo written back in that form, modifiers in the order ctrl, shift, alt.
std::string toString(const KeyCombo& combo);

}  // namespace app

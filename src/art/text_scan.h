#pragma once

// Internal to the art layer: small locale-free scanners over the art's text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace art::detail {

std::string_view trim(std::string_view s);
bool isWsp(char c);
// Quoted for messages, cut short so a hostile attribute cannot flood the terminal.
std::string quote(std::string_view s);
// An SVG number at s[pos] (sign, digits, fraction, exponent). Advances pos.
std::optional<double> scanNumber(std::string_view s, std::size_t& pos);
// A whole number made of digits only, or nullopt; saturates far beyond any valid page.
std::optional<long> parseWhole(std::string_view s);
// The offset of the first character XML refuses (with why in problem), or npos.
std::size_t findBadCharacter(std::string_view text, std::string& problem);

// Offsets into the text -> 1-based line numbers.
class Lines {
 public:
  explicit Lines(std::string_view text);
  int at(std::ptrdiff_t offset) const;

 private:
  std::vector<std::size_t> starts_;
};

}  // namespace art::detail

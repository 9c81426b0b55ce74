#include "doll/slot_categories.h"

#include <utility>

namespace doll {

int categoryOf(std::string_view slot) {
  // Slot names start with their item's name; the first prefix that fits decides.
  static constexpr std::pair<std::string_view, int> kPrefixes[] = {
      {"Nose", 1},      {"Mouth", 1},     {"Extra", 1},  {"Eye", 1},        {"Skincolor", 1},
      {"Bodyextra", 1}, {"Hair", 2},      {"Torso", 3},  {"Bottomwear", 3}, {"Coat", 3},
      {"Shoe", 3},      {"Bonusitem", 4}, {"Effect", 5}, {"Background", 5},
  };
  for (const auto& [prefix, category] : kPrefixes)
    if (slot.starts_with(prefix)) return category;
  return 0;
}

}  // namespace doll

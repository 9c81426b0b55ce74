#pragma once

#include <string_view>

namespace doll {

// The item categories (the tabs 1 to 5) that hold slots; tab 6 holds none.
inline constexpr int kSlotCategories = 5;

// The category whose pages change `slot`: 1 face, eyes and body; 2 hair; 3 clothing; 4 bonus
// items; 5 the effect and the backdrop. 0 for a slot of no category (the watermark).
int categoryOf(std::string_view slot);

}  // namespace doll

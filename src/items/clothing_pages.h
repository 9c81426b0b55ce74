#pragma once

#include "items/page_kit.h"

namespace items {

// Category 3 (`TorsoPage`, `BottomwearPage`, `CoatPage`, `ShoePage`) and category 4
// (`BonusItemPage`). Each swap button trades both slots of its pair with their stacking
// markers; the two buttons of a pair, on different pages, do the same.
class ClothingPages {
 public:
  explicit ClothingPages(PageKit& kit);

 private:
  void swapPair(std::string_view slot1, std::string_view marker1, std::string_view slot2,
                std::string_view marker2);

  PageKit& kit_;
};

}  // namespace items

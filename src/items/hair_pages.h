#pragma once

#include "items/page_kit.h"

namespace items {

// Category 2: `HairFrontPage`, `HairBackPage` and `HairStrandTailPage`. Every page can show or
// hide all the hair at once; two of them move the tails to their other depth.
class HairPages {
 public:
  explicit HairPages(PageKit& kit);

  // All eight hair slots shown when the back hair is hidden, otherwise all hidden.
  void hairVisibilityToggle();
  // Both tail slots trade stacking positions with their markers.
  void tailSwap();

 private:
  PageKit& kit_;
};

}  // namespace items

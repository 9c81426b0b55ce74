#pragma once

#include "items/page_kit.h"

namespace items {

// Category 5: `EffectPage` (the effect layer and the blank background) and `BackgroundPage`
// (background layers 2 to 4; each button family is numbered one below the layer it drives).
class EffectBackgroundPages {
 public:
  explicit EffectBackgroundPages(PageKit& kit);

  // Decides by `Background3` alone; only visibility changes, never a variant.
  void blankBackgroundToggle();

 private:
  PageKit& kit_;
};

}  // namespace items

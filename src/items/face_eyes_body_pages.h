#pragma once

#include "items/page_kit.h"

namespace items {

// Category 1: `FacePage` (nose, mouths, face extras), `EyesPage` (eyebrows, eyes, with the
// eyebrow rule) and `BodyPage` (body extras, skin).
class FaceEyesBodyPages {
 public:
  explicit FaceEyesBodyPages(PageKit& kit);

 private:
  void facePage();
  void eyesPage();
  void bodyPage();

  PageKit& kit_;
};

}  // namespace items

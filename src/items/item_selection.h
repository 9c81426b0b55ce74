#pragma once

#include "context/app_context.h"
#include "items/category_navigation.h"
#include "items/clothing_pages.h"
#include "items/effect_background_pages.h"
#include "items/face_eyes_body_pages.h"
#include "items/hair_pages.h"
#include "items/page_kit.h"
#include "items/worn_marks.h"

namespace items {

// Choosing items: the category navigation and the thirteen item pages, with the marks of what
// is chosen now. Everything attaches by node name when it is constructed.
class ItemSelection {
 public:
  explicit ItemSelection(app::AppContext& ctx)
      : navigation_(ctx),
        marks_(ctx),
        kit_(ctx, marks_),
        face_(kit_),
        hair_(kit_),
        clothing_(kit_),
        scene_(kit_) {}

  WornMarks& marks() { return marks_; }

 private:
  CategoryNavigation navigation_;
  WornMarks marks_;
  PageKit kit_;
  FaceEyesBodyPages face_;
  HairPages hair_;
  ClothingPages clothing_;
  EffectBackgroundPages scene_;
};

}  // namespace items

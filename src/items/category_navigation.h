#pragma once

#include <span>

#include "context/app_context.h"

namespace items {

// The flippers' back and next buttons: each only moves its flipper, to sub-page `goesTo`.
struct FlipperButton {
  const char* flipper;
  const char* button;
  int goesTo;
};
std::span<const FlipperButton> flipperButtons();

// The category tabs of both tab bars, the sub-page flippers, and, on screens that are not
// wide, the switch between the item pages and the colour panel (`Gotocolors`; the panel's
// own `Gotoitems` belongs to the colour panel).
class CategoryNavigation {
 public:
  explicit CategoryNavigation(app::AppContext& ctx);

  // Tab k of either bar.
  void PanelsbuttonClick(int k);
  void GotocolorsClick();

 private:
  void flipTo(std::string_view flipper, int subPage);
  void GotocolorsGuardSetup();

  app::AppContext& ctx_;
};

}  // namespace items

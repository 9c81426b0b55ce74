/*
 * Clicks on the tabs and flipper buttons become page changes inside `Panels2`, and the constructor
 * registers all of these handlers once. On screens that are not wide, `Panels2color` is shown by
 * `Gotocolors` and hidden again by the next tab click. Nodes are looked up by name at each click,
 * and one that isn't found is skipped. The handlers hold `this`, so the object has to outlive
 * them.
 */
#include "items/category_navigation.h"

#include <string>

namespace items {
namespace {

// Odd buttons lead forward and even ones back: button1 goes to sub-page 2 and button2 to 1,
// button3 to 3 and button4 to 2. The targets are fixed, not counted from the sub-page showing, so
// a new sub-page needs a new pair of rows.
constexpr FlipperButton kFlipperButtons[] = {
    {"Category1Flipper", "Category1button1", 2}, {"Category1Flipper", "Category1button2", 1},
    {"Category1Flipper", "Category1button3", 3}, {"Category1Flipper", "Category1button4", 2},
    {"Category2Flipper", "Category2button1", 2}, {"Category2Flipper", "Category2button2", 1},
    {"Category2Flipper", "Category2button3", 3}, {"Category2Flipper", "Category2button4", 2},
    {"Category3Flipper", "Category3button1", 2}, {"Category3Flipper", "Category3button2", 1},
    {"Category3Flipper", "Category3button3", 3}, {"Category3Flipper", "Category3button4", 2},
    {"Category3Flipper", "Category3button5", 4}, {"Category3Flipper", "Category3button6", 3},
    {"Category5Flipper", "Category5button1", 2}, {"Category5Flipper", "Category5button2", 1},
};

// Category page 6 hides `Gotocolors` unless the screen is wider than 1.16 (29 / 25) times
// its height. In whole numbers, so that exactly 1.16 (928 x 800) hides it: as doubles,
// 1.16 * 800 is 927.99...
constexpr int kGuardWidthParts = 29, kGuardHeightParts = 25;

}  // namespace

std::span<const FlipperButton> flipperButtons() { return kFlipperButtons; }

CategoryNavigation::CategoryNavigation(app::AppContext& ctx) : ctx_(ctx) {
  for (int k = 1; k <= 6; ++k) {
    const std::string handler = "Panelsbutton" + std::to_string(k) + "Click";
    // `k` is captured by value because the loop variable is gone by the time of a click. Both bars
    // share the handler and its key, so tab 3 does the same in either.
    auto fn = [this, k](const engine::PointerEvent&) { PanelsbuttonClick(k); };
    ctx_.onClick("Panelsbutton" + std::to_string(k), engine::HandlerKey(handler), fn);
    ctx_.onClick("Panelsbuttonlandscape" + std::to_string(k), engine::HandlerKey(handler), fn);
  }
  ctx_.onClick("Gotocolors", "GotocolorsClick",
               [this](const engine::PointerEvent&) { GotocolorsClick(); });
  for (const FlipperButton& b : kFlipperButtons)
    ctx_.onClick(b.button, engine::HandlerKey(std::string(b.button) + "Click"),
                 [this, b](const engine::PointerEvent&) { flipTo(b.flipper, b.goesTo); });
  ctx_.behaviours().onCreate("GotocolorsGuard", [this](engine::Node&) { GotocolorsGuardSetup(); });
}

void CategoryNavigation::PanelsbuttonClick(int k) {
  engine::Node* panels2 = ctx_.child("Panels2");
  if (!panels2) return;
  // The page already shown stays as it is (a flipper keeps its sub-page).
  panels2->gotoPage(k);
  // A wide screen needs only the page change; what follows switches between items and colours.
  if (ctx_.isWide()) return;
  if (engine::Node* colors = ctx_.child("Panels2color")) colors->setVisible(false);
  // Tab 6 is left out so that a `Gotocolors` hidden by `GotocolorsGuardSetup` isn't shown again
  // here.
  if (k <= 5)
    if (engine::Node* go = panels2->find("Gotocolors")) go->setVisible(true);
}

void CategoryNavigation::GotocolorsClick() {
  if (engine::Node* colors = ctx_.child("Panels2color")) colors->setVisible(true);
}

void CategoryNavigation::flipTo(std::string_view flipper, int subPage) {
  if (engine::Node* panels2 = ctx_.child("Panels2"))
    if (engine::Node* f = panels2->find(flipper)) f->gotoPage(subPage);
}

void CategoryNavigation::GotocolorsGuardSetup() {
  const engine::Stage& s = ctx_.stage();
  // At 928 x 800 both products are 23200, so the button is hidden; at 929 x 800 the left one is
  // 23225 and it is left alone. Widening before multiplying keeps large sizes from overflowing an
  // int.
  if (static_cast<long long>(s.width()) * kGuardHeightParts >
      static_cast<long long>(s.height()) * kGuardWidthParts)
    return;
  if (engine::Node* panels2 = ctx_.child("Panels2"))
    if (engine::Node* go = panels2->find("Gotocolors")) go->setVisible(false);
}

}  // namespace items

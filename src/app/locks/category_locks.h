#pragma once

#include <string>
#include <vector>

#include "context/app_context.h"

namespace app {

// The padlocks beside the category tabs: `Categorylock1` to `Categorylock5` on the portrait
// bar and `Categorylocklandscape1` to `Categorylocklandscape5` on the wide one. Each toggles
// whether Random items and Random colours may change its category's slots; the pages' own dice
// ignore it. Field it owns in AppState: categoryLocks (kept for the run only).
class CategoryLocks {
 public:
  explicit CategoryLocks(AppContext& ctx);

  void toggle(int category);
  // The locked categories' numbers, in order.
  std::vector<int> locked() const;
  // Whether the whole-doll dice may change `slot` (a slot of no category always may).
  static bool mayChange(const AppState& s, std::string_view slot);

  static std::string lockName(int category, bool landscape);

 private:
  void showLook(engine::Node& lock, const std::string& name, int category) const;
  void showLooks() const;

  AppContext& ctx_;
};

}  // namespace app

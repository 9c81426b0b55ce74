/*
 * Turns a click on a padlock into a flip of one flag in AppState, then redraws the padlocks from
 * the flags. The portrait and landscape twins of a category share that flag, so either one changes
 * both. The nodes hold no state of their own, so a rebuilt bar takes its look from the flags.
 */
#include "app/locks/category_locks.h"

#include "doll/slot_categories.h"

namespace app {

CategoryLocks::CategoryLocks(AppContext& ctx) : ctx_(ctx) {
  for (int k = 1; k <= doll::kSlotCategories; ++k)
    for (bool landscape : {false, true}) {
      const std::string name = lockName(k, landscape);
      // The handler keeps its own copy of k, as it runs long after this loop has ended.
      ctx_.onClick(name, "CategorylockClick",
                   [this, k](const engine::PointerEvent&) { toggle(k); });
      // A bar made anew shows the locks the run has, not the art's open ones.
      ctx_.behaviours().onCreate(name, [this, k, name](engine::Node& n) { showLook(n, name, k); });
    }
}

std::string CategoryLocks::lockName(int category, bool landscape) {
  return std::string(landscape ? "Categorylocklandscape" : "Categorylock") +
         std::to_string(category);
}

void CategoryLocks::toggle(int category) {
  if (category < 1 || category > doll::kSlotCategories) return;
  // Categories count from 1 and the array from 0: category 3 is at index 2.
  bool& lock = ctx_.state().categoryLocks[static_cast<std::size_t>(category - 1)];
  lock = !lock;
  showLooks();
}

std::vector<int> CategoryLocks::locked() const {
  std::vector<int> out;
  for (int k = 1; k <= doll::kSlotCategories; ++k)
    if (ctx_.state().categoryLocks[static_cast<std::size_t>(k - 1)]) out.push_back(k);
  return out;
}

bool CategoryLocks::mayChange(const AppState& s, std::string_view slot) {
  const int k = doll::categoryOf(slot);
  // The k < 1 test must come first, or a slot without a category would index below the array.
  return k < 1 || !s.categoryLocks[static_cast<std::size_t>(k - 1)];
}

// The closed padlock is a picture over the open one, shown while the category is locked.
void CategoryLocks::showLook(engine::Node& lock, const std::string& name, int category) const {
  engine::Node* closed = lock.child(name + "locked");
  const bool on = ctx_.state().categoryLocks[static_cast<std::size_t>(category - 1)];
  if (closed && closed->visible() != on) closed->setVisible(on);
}

void CategoryLocks::showLooks() const {
  for (int k = 1; k <= doll::kSlotCategories; ++k)
    for (bool landscape : {false, true}) {
      const std::string name = lockName(k, landscape);
      // A padlock not found is skipped; its onCreate handler sets the look once it is made.
      if (engine::Node* lock = ctx_.find(name)) showLook(*lock, name, k);
    }
}

}  // namespace app

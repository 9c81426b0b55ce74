#pragma once

#include <cstdint>

#include "app/history/history.h"
#include "context/app_context.h"
#include "doll/doll_state.h"

namespace app {

// Undo and redo for the doll. Steps are found, not announced: at the end of every event on
// the editor screen that changed the doll model, its value is compared with the state last
// recorded, and any difference is one step. So every control that changes the doll is covered
// without knowing of the history, a tap that changes nothing records nothing, and a whole-doll
// action is one step whichever way it was confirmed. The buttons `Undobutton`/`Redobutton` (and
// their landscape twins) show their disabled looks `...false` at the ends of the history.
class UndoRedo {
 public:
  explicit UndoRedo(AppContext& ctx);
  ~UndoRedo();
  UndoRedo(const UndoRedo&) = delete;
  UndoRedo& operator=(const UndoRedo&) = delete;

  // Each restores the doll through its own operations; false at that end of the history, and
  // while a box shows (they do nothing then).
  bool undo();
  bool redo();
  // Puts `snap` on the doll and records it as one step of its own right away (what the doll
  // showed before, if it had changed unrecorded, is a step before it). False when it changes
  // nothing.
  bool applyAsStep(const doll::DollSnapshot& snap);

  const History& history() const { return history_; }

 private:
  // The end-of-event check: records the step, then sets the buttons' looks.
  void afterEvent();
  void showButtons();
  // Undo and redo alike: what this event changed unrecorded is a step first, then the history
  // moves one way and the doll shows where it stands.
  bool move(const doll::DollSnapshot* (History::*way)());

  AppContext& ctx_;
  History history_;
  int shownLooks_ = -1;
  // The model's revision last recorded: an event that leaves it is no step to look for.
  std::uint64_t recorded_ =
      ~std::uint64_t{0};  // the looks last set: bit 0 undo enabled, bit 1 redo enabled
};

}  // namespace app

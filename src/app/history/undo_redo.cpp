#include "app/history/undo_redo.h"

namespace app {
namespace {

struct ButtonPair {
  std::string_view enabled, disabled;
};
constexpr ButtonPair kUndoButtons[] = {{"Undobutton", "Undobuttonfalse"},
                                       {"Undobuttonlandscape", "Undobuttonlandscapefalse"}};
constexpr ButtonPair kRedoButtons[] = {{"Redobutton", "Redobuttonfalse"},
                                       {"Redobuttonlandscape", "Redobuttonlandscapefalse"}};

}  // namespace

UndoRedo::UndoRedo(AppContext& ctx) : ctx_(ctx) {
  for (const ButtonPair& b : kUndoButtons)
    ctx_.onClick(b.enabled, "UndobuttonClick", [this](const engine::PointerEvent&) { undo(); });
  for (const ButtonPair& b : kRedoButtons)
    ctx_.onClick(b.enabled, "RedobuttonClick", [this](const engine::PointerEvent&) { redo(); });
  ctx_.afterEvent(AfterEvent::History, [this] { afterEvent(); });
}

UndoRedo::~UndoRedo() { ctx_.afterEvent(AfterEvent::History, {}); }

// Before the editor screen there is no doll to follow; its first event starts the history
// from the doll its set-up made.
void UndoRedo::afterEvent() {
  if (!ctx_.editorShown() || !ctx_.root()) return;
  // Only an event that changed the doll is compared with the step before it.
  const doll::DollModel& d = ctx_.doll();
  if (d.revision() != recorded_) {
    history_.record(d.state());
    recorded_ = d.revision();
  }
  showButtons();
}

void UndoRedo::showButtons() {
  // Looked up only when the looks change: a search of the scene after every event is not free.
  const int looks = (history_.canUndo() ? 1 : 0) | (history_.canRedo() ? 2 : 0);
  if (looks == shownLooks_) return;
  shownLooks_ = looks;
  auto show = [this](const ButtonPair& b, bool enabled) {
    for (auto [name, want] : {std::pair{b.enabled, enabled}, std::pair{b.disabled, !enabled}})
      if (engine::Node* n = ctx_.find(name); n && n->visible() != want) n->setVisible(want);
  };
  for (const ButtonPair& b : kUndoButtons) show(b, history_.canUndo());
  for (const ButtonPair& b : kRedoButtons) show(b, history_.canRedo());
}

bool UndoRedo::undo() { return move(&History::undo); }
bool UndoRedo::redo() { return move(&History::redo); }

bool UndoRedo::move(const doll::DollSnapshot* (History::*way)()) {
  // A box asks about the doll as it is: a step taken back behind it would change the doll the
  // user cannot see, and what the box then does.
  if (!ctx_.editorShown() || ctx_.openBox()) return false;
  doll::DollModel& d = ctx_.doll();
  history_.record(d.state());
  const doll::DollSnapshot* snap = (history_.*way)();
  if (!snap) return false;
  d.assign(*snap);
  return true;
}

bool UndoRedo::applyAsStep(const doll::DollSnapshot& snap) {
  if (!ctx_.editorShown()) return false;
  doll::DollModel& d = ctx_.doll();
  history_.record(d.state());
  d.assign(snap);
  return history_.record(d.state());
}

}  // namespace app

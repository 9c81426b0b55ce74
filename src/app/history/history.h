#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "doll/doll_state.h"

namespace app {

// The doll's undo history: a list of steps and where the user stands in it. A step keeps only
// the slots and stacking pairs it changed, and only one side of each: the state on the other
// side of the cursor. Undoing or redoing a step exchanges those values with the current ones,
// so the same step then holds what a redo (or undo) needs. Tints are kept once each in a
// shared table: a palette has few colours, and a step names them by number.
class History {
 public:
  static constexpr std::size_t kMaxSteps = 1000;

  History();

  // Starts over at `current`, with no steps.
  void reset(const doll::DollSnapshot& current);
  // Records the way from the current state to `now` as one step and makes `now` current.
  // False (and nothing recorded) when they are equal. Drops whatever could be redone, and the
  // oldest step beyond the bound.
  bool record(const doll::DollSnapshot& now);

  // The state to show after undoing (redoing) one step, which then is the current one; null at
  // that end of the history.
  const doll::DollSnapshot* undo();
  const doll::DollSnapshot* redo();

  bool canUndo() const { return cursor_ > 0; }
  bool canRedo() const { return cursor_ < steps_.size(); }
  std::size_t undoSteps() const { return cursor_; }
  std::size_t redoSteps() const { return steps_.size() - cursor_; }
  bool started() const { return started_; }
  const doll::DollSnapshot& current() const { return current_; }

 private:
  struct Change {
    std::uint16_t slot;   // index into doll::snapshotSlots()
    std::uint8_t fields;  // which of the values below the step holds
    bool shown;
    std::int32_t variant;
    std::uint32_t tint;  // index into the tint table
  };
  struct Step {
    std::vector<Change> changes;
    std::uint8_t swaps = 0;  // stacking pairs exchanged, one bit per pair
  };
  static constexpr std::uint8_t kVariant = 1, kShown = 2, kTint = 4;

  // Exchanges the step's values with the current state's.
  void exchange(Step& step);
  void drop(Step& step);

  // The tint table: each distinct tint once, counted by the steps that name it.
  struct TintKey {
    std::size_t operator()(const engine::ColorTransform& t) const;
  };
  std::uint32_t intern(const engine::ColorTransform& t);
  void release(std::uint32_t index);

  doll::DollSnapshot current_;
  std::deque<Step> steps_;
  std::size_t cursor_ = 0;  // steps before it can be undone, from it on redone
  bool started_ = false;
  std::vector<engine::ColorTransform> tints_;
  std::vector<std::uint32_t> tintRefs_;
  std::vector<std::uint32_t> freeTints_;
  std::unordered_map<engine::ColorTransform, std::uint32_t, TintKey> tintIndex_;
};

}  // namespace app

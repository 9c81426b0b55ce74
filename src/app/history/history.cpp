/*
 * Keeps the doll's past as small differences around a cursor. Recording compares a new snapshot
 * with the current one, cuts off the steps after the cursor and appends the difference; undo and
 * redo swap a step's values with the current state and move the cursor. Tints sit in a counted
 * table, so each tint a step names must be interned once and released once.
 */
#include "app/history/history.h"

#include <bit>
#include <functional>

namespace app {

History::History() = default;

std::size_t History::TintKey::operator()(const engine::ColorTransform& t) const {
  std::size_t h = 0;
  for (double v : t.toArray())
    h = h * 1099511628211ull ^ std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(v));
  return h;
}

std::uint32_t History::intern(const engine::ColorTransform& t) {
  // A known tint gains a reference and keeps its index; otherwise a freed slot is reused before
  // the table grows, so indexes held by steps stay valid.
  if (auto it = tintIndex_.find(t); it != tintIndex_.end()) {
    ++tintRefs_[it->second];
    return it->second;
  }
  std::uint32_t i;
  if (!freeTints_.empty()) {
    i = freeTints_.back();
    freeTints_.pop_back();
    tints_[i] = t;
    tintRefs_[i] = 1;
  } else {
    i = static_cast<std::uint32_t>(tints_.size());
    tints_.push_back(t);
    tintRefs_.push_back(1);
  }
  tintIndex_.emplace(t, i);
  return i;
}

void History::release(std::uint32_t i) {
  if (--tintRefs_[i] != 0) return;
  // The slot still holds its old value here, which is the key needed to erase the index entry;
  // intern may overwrite it later.
  tintIndex_.erase(tints_[i]);
  freeTints_.push_back(i);
}

void History::reset(const doll::DollSnapshot& current) {
  for (Step& s : steps_) drop(s);
  steps_.clear();
  cursor_ = 0;
  current_ = current;
  started_ = true;
}

void History::drop(Step& step) {
  for (const Change& c : step.changes)
    if (c.fields & kTint) release(c.tint);
  step.changes.clear();
}

bool History::record(const doll::DollSnapshot& now) {
  if (!started_) {
    // The first snapshot only becomes the baseline, so there is nothing to undo yet.
    reset(now);
    return false;
  }
  if (now == current_) return false;
  Step step;
  const std::size_t n = std::min(now.slots.size(), current_.slots.size());
  for (std::size_t i = 0; i < n; ++i) {
    const doll::SlotState& was = current_.slots[i];
    const doll::SlotState& is = now.slots[i];
    if (was == is) continue;
    Change c{static_cast<std::uint16_t>(i), 0, was.shown, was.variant, 0};
    if (was.variant != is.variant) c.fields |= kVariant;
    if (was.shown != is.shown) c.fields |= kShown;
    if (was.tint != is.tint) {
      c.fields |= kTint;
      c.tint = intern(was.tint);
    }
    step.changes.push_back(c);
  }
  for (std::size_t i = 0; i < now.swapped.size(); ++i)
    if (now.swapped[i] != current_.swapped[i]) step.swaps |= static_cast<std::uint8_t>(1u << i);
  step.changes.shrink_to_fit();

  // Steps go through drop before they are popped, or their tint references would never be given
  // back.
  while (steps_.size() > cursor_) {
    drop(steps_.back());
    steps_.pop_back();
  }
  steps_.push_back(std::move(step));
  if (steps_.size() > kMaxSteps) {
    drop(steps_.front());
    steps_.pop_front();
  }
  cursor_ = steps_.size();
  current_ = now;
  return true;
}

void History::exchange(Step& step) {
  for (Change& c : step.changes) {
    doll::SlotState& s = current_.slots[c.slot];
    if (c.fields & kVariant) std::swap(s.variant, c.variant);
    if (c.fields & kShown) std::swap(s.shown, c.shown);
    if (c.fields & kTint) {
      const std::uint32_t stored = c.tint;
      // The current tint is interned before the stored one is released. The other way round, the
      // freed slot could be reused and overwritten before its tint is read.
      c.tint = intern(s.tint);
      s.tint = tints_[stored];
      release(stored);
    }
  }
  for (std::size_t i = 0; i < current_.swapped.size(); ++i)
    if (step.swaps & (1u << i)) current_.swapped[i] = !current_.swapped[i];
}

const doll::DollSnapshot* History::undo() {
  if (!canUndo()) return nullptr;
  // With three steps and the cursor at 3, undo exchanges step 2 and leaves the cursor at 2; redo
  // then exchanges step 2 again and returns it to 3.
  exchange(steps_[--cursor_]);
  return &current_;
}

const doll::DollSnapshot* History::redo() {
  if (!canRedo()) return nullptr;
  exchange(steps_[cursor_++]);
  return &current_;
}

}  // namespace app

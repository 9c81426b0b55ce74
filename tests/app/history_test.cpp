// The history on its own: steps, both ends, the bound, what a new step drops.
#include "app/history/history.h"

#include <gtest/gtest.h>

namespace {

// Feeds whole doll snapshots to a history and checks which one is current after undo and redo. The
// snapshots start with one default state per slot, sized by snapshotSlots(), because with() and
// the tests index into the slots by name. reset() sets the starting state, record() makes a step
// only of a snapshot that differs from the current one, and undo() and redo() return null at their
// ends.
doll::DollSnapshot start() {
  doll::DollSnapshot s;
  s.slots.assign(doll::snapshotSlots().size(), doll::SlotState{});
  return s;
}

doll::DollSnapshot with(doll::DollSnapshot s, std::string_view slot, int variant) {
  s.slots[doll::snapshotIndex(slot)].variant = variant;
  return s;
}

// Each k gives a different transform, so a tint tells by its value which step it came from.
engine::ColorTransform tintNo(int k) { return {1, 0.5, 0.25, 1, double(k), 0, -double(k), 0}; }

TEST(History, UndoAndRedoWalkTheSteps) {
  app::History h;
  EXPECT_FALSE(h.started());
  const auto a = start();
  h.reset(a);
  EXPECT_FALSE(h.record(a)) << "nothing changed, no step";
  auto b = with(a, "Nose", 3);
  b.slots[doll::snapshotIndex("Mouth2")].shown = false;
  b.swapped[2] = true;
  auto c = b;
  c.slots[doll::snapshotIndex("Coat1")].tint = tintNo(1);
  c.slots[doll::snapshotIndex("Coat2")].tint = tintNo(1);
  ASSERT_TRUE(h.record(b));
  ASSERT_TRUE(h.record(c));
  EXPECT_EQ(h.undoSteps(), 2u);
  EXPECT_FALSE(h.canRedo());

  ASSERT_NE(h.undo(), nullptr);
  EXPECT_EQ(h.current(), b);
  ASSERT_NE(h.undo(), nullptr);
  EXPECT_EQ(h.current(), a);
  EXPECT_EQ(h.undo(), nullptr) << "at the start";
  EXPECT_FALSE(h.canUndo());
  EXPECT_EQ(h.redoSteps(), 2u);

  ASSERT_NE(h.redo(), nullptr);
  EXPECT_EQ(h.current(), b);
  ASSERT_NE(h.redo(), nullptr);
  EXPECT_EQ(h.current(), c);
  EXPECT_EQ(h.redo(), nullptr) << "at the end";
  // Back and forth again: the exchanged values stay right.
  h.undo();
  h.redo();
  EXPECT_EQ(h.current(), c);
}

TEST(History, ANewStepDropsWhatCouldBeRedone) {
  app::History h;
  const auto a = start();
  h.reset(a);
  h.record(with(a, "Nose", 2));
  h.record(with(a, "Nose", 3));
  h.undo();
  h.undo();
  // The two undos have led back to a, so this step branches off there and one undo must give a
  // again.
  const auto other = with(a, "Eye1", 5);
  ASSERT_TRUE(h.record(other));
  EXPECT_FALSE(h.canRedo());
  EXPECT_EQ(h.undoSteps(), 1u);
  h.undo();
  EXPECT_EQ(h.current(), a);
}

TEST(History, KeepsTheLastThousandSteps) {
  app::History h;
  auto s = start();
  h.reset(s);
  const std::size_t total = app::History::kMaxSteps + 25;
  for (std::size_t i = 1; i <= total; ++i) {
    s.slots[doll::snapshotIndex("Coat1")].tint = tintNo(static_cast<int>(i));
    // The variant only goes round 1 to 5; the tint is what makes every step distinct. After step
    // 25 the variant is 25 % 5 + 1 = 1.
    s.slots[doll::snapshotIndex("Nose")].variant = static_cast<int>(i % 5) + 1;
    ASSERT_TRUE(h.record(s));
  }
  EXPECT_EQ(h.undoSteps(), app::History::kMaxSteps);
  while (h.undo()) {
  }
  // The oldest state still kept is the one after the 25 steps that fell off.
  EXPECT_EQ(h.current().slots[doll::snapshotIndex("Coat1")].tint, tintNo(25));
  EXPECT_EQ(h.current().slots[doll::snapshotIndex("Nose")].variant, 25 % 5 + 1);
  while (h.redo()) {
  }
  EXPECT_EQ(h.current(), s);
}

TEST(History, RecordBeforeAnyResetOnlyStarts) {
  app::History h;
  // With no state to go back to, the snapshot becomes the starting point and no step is counted.
  EXPECT_FALSE(h.record(with(start(), "Nose", 4)));
  EXPECT_TRUE(h.started());
  EXPECT_FALSE(h.canUndo());
}

}  // namespace

/*
 * Checks that a doll's whole state can be captured as a value, compared, and restored without
 * loss. The doll lives on a small node tree built here from the real slot and stacking tables, not
 * on the art. Tests change it through dressUp or edit a captured snapshot, restore, then capture
 * again and compare. Because those comparisons lean on snapshot equality, a separate test proves
 * that equality notices each kind of field.
 */
#include "doll/doll_snapshot.h"

#include <gtest/gtest.h>

#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/stage.h"

namespace {

using engine::NodeDef;

// Variant k is shown on page k alone and its picture is k wide, so a slot's width tells which
// variant is really on screen: variant 7 measures 7.
NodeDef slotDef(std::string_view name, int count) {
  NodeDef d;
  d.name = std::string(name);
  d.pageCount = count;
  for (int k = 1; k <= count; ++k) {
    NodeDef v;
    v.name = d.name + "_" + std::to_string(k);
    v.firstPage = v.lastPage = k;
    v.picture = std::make_shared<engine::RectPicture>(engine::Rect{0, 0, double(k), 1}, 0xffffffff);
    d.children.push_back(std::move(v));
  }
  return d;
}

// Every slot of both containers with twelve variants; each stacking marker stands two places
// above its slot, as in the art.
NodeDef editorDef() {
  NodeDef character, background;
  character.name = "Character";
  background.name = "Background";
  for (const doll::SlotGroup& g : doll::slotGroups())
    for (std::string_view m : g.members)
      (g.container == doll::Container::Character ? character : background)
          .children.push_back(slotDef(m, 12));
  for (const doll::StackingPair& p : doll::stackingPairs()) {
    auto& kids = character.children;
    // Looked up afresh for each pair, since an insert invalidates iterators into the list. For a
    // slot at index 5 the marker goes in at index 7. If the slot is the last child only one place
    // is left, and the minimum puts the marker at the end.
    auto at = std::find_if(kids.begin(), kids.end(), [&](const NodeDef& d) { return d.name == p.slot; });
    kids.insert(at + std::min<std::ptrdiff_t>(2, kids.end() - at), slotDef(p.marker, 1));
  }
  NodeDef editor;
  editor.name = "Editor";
  editor.children = {background, character};
  return editor;
}

// Stacking swaps move children, so the order of names shows whether a restore really put the nodes
// back, apart from what the snapshot says about itself.
std::vector<std::string> childOrder(const engine::Node& n) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < n.childCount(); ++i) names.push_back(n.childAt(i)->name());
  return names;
}

// The members are declared in the order they depend on each other: the loop needs the clock, the
// stage the loop, and the doll the instantiated editor. Reordering them would hand out references
// to objects not yet built.
class DollSnapshotTest : public ::testing::Test {
 protected:
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  NodeDef def = editorDef();
  std::unique_ptr<engine::Node> editor = stage.instantiate(def);
  doll::Doll doll{*editor};

  // A doll changed in every kind of way a user can.
  void dressUp() {
    doll.setGroupVariant("Coat1", 7);
    doll.setGroupVariant("Eye1", 10);
    // With the eyes on variant 10 the rule hides the eyebrow.
    doll.applyEyebrowRule();
    doll.setVariant("Extra3", 2);
    doll.setTint("Hairfront2", {0.5, 0.25, 1, 1, 10, 20, 30, 0});
    doll.setTint("Eyebrow", doll::kEyebrowDefaultTint);
    doll.setShown("Mouth2", false);
    for (auto layer : {"Background3", "Background3part2", "Background4"}) doll.setShown(layer, false);
    doll.stackingSwap("Shoe1", "Shoe11");
    doll.stackingSwap("Shoe2", "Shoe22");
    // Its partner Hairtail2 is left alone, so a snapshot has to record each pair separately.
    doll.stackingSwap("Hairtail1", "Hairtail11");
  }
};

TEST_F(DollSnapshotTest, FreshDollReadsAsTheArtHasIt) {
  const doll::DollSnapshot s = doll::capture(doll);
  ASSERT_EQ(s.slots.size(), doll::snapshotSlots().size());
  EXPECT_EQ(doll::snapshotIndex("Watermark"), -1) << "only a capture shows it";
  EXPECT_GE(doll::snapshotIndex("Nose"), 0);
  // Index and list must agree: the place looked up by name leads back to that name.
  EXPECT_EQ(doll::snapshotSlots()[doll::snapshotIndex("Background3part2")], "Background3part2");
  for (const doll::SlotState& slot : s.slots) EXPECT_EQ(slot, (doll::SlotState{1, {}, true}));
  for (bool swapped : s.swapped) EXPECT_FALSE(swapped);
}

TEST_F(DollSnapshotTest, RestoreGivesBackEitherStateExactly) {
  const doll::DollSnapshot before = doll::capture(doll);
  const auto orderBefore = childOrder(*doll.character());
  dressUp();
  const doll::DollSnapshot after = doll::capture(doll);
  const auto orderAfter = childOrder(*doll.character());
  ASSERT_NE(before, after);
  // dressUp named only Coat1; the group call carries its variant to Coat3 as well.
  EXPECT_EQ(after.slots[doll::snapshotIndex("Coat3")].variant, 7);
  EXPECT_FALSE(after.slots[doll::snapshotIndex("Eyebrow")].shown);
  EXPECT_FALSE(after.slots[doll::snapshotIndex("Background4")].shown) << "the blank backdrop";
  EXPECT_TRUE(after.swapped[0]);   // Hairtail1
  EXPECT_FALSE(after.swapped[1]);  // Hairtail2
  EXPECT_TRUE(after.swapped[4] && after.swapped[5]);

  // Each round goes from one state to the other and back. The second shows that repeated swaps do
  // not let the child order drift.
  for (int round = 0; round < 2; ++round) {
    doll::restore(doll, before);
    EXPECT_EQ(doll::capture(doll), before);
    EXPECT_EQ(childOrder(*doll.character()), orderBefore);
    EXPECT_EQ(doll.currentVariant("Coat2"), 1);
    EXPECT_TRUE(doll.isShown("Eyebrow"));
    EXPECT_TRUE(doll.tint("Hairfront2").isIdentity());

    doll::restore(doll, after);
    EXPECT_EQ(doll::capture(doll), after);
    EXPECT_EQ(childOrder(*doll.character()), orderAfter);
    EXPECT_EQ(doll.slot("Coat2")->width(), 7) << "the variant's own picture shows";
  }
}

TEST_F(DollSnapshotTest, EqualitySeesEveryField) {
  const doll::DollSnapshot base = doll::capture(doll);
  // Edits one field in a copy of the same base, so a comparison that skipped that field would
  // return false here.
  auto changed = [&](auto edit) {
    doll::DollSnapshot s = base;
    edit(s);
    return s != base;
  };
  EXPECT_TRUE(changed([](auto& s) { s.slots[3].variant = 2; }));
  EXPECT_TRUE(changed([](auto& s) { s.slots[3].tint.alphaOffset = -1; }));
  EXPECT_TRUE(changed([](auto& s) { s.slots[3].shown = false; }));
  EXPECT_TRUE(changed([](auto& s) { s.swapped[7] = true; }));
}

TEST_F(DollSnapshotTest, RestoreKeepsTheEyebrowRule) {
  // A snapshot made elsewhere that breaks the rule: the eyes decide.
  doll::DollSnapshot s = doll::capture(doll);
  for (auto eye : {"Eye1", "Eye2", "Eye3"}) s.slots[doll::snapshotIndex(eye)].variant = 9;
  s.slots[doll::snapshotIndex("Eyebrow")].shown = true;
  // The snapshot asks for a shown eyebrow together with eyes on variant 9. The rule must have the
  // last word after the slots are written, or the eyebrow would stay visible.
  doll::restore(doll, s);
  EXPECT_FALSE(doll.isShown("Eyebrow"));
  EXPECT_EQ(doll.currentVariant("Eye3"), 9);
}

TEST_F(DollSnapshotTest, ShortSnapshotAndMissingSlotsAreHarmless) {
  dressUp();
  doll::DollSnapshot s = doll::capture(doll);
  const std::string first(doll::snapshotSlots()[0]);
  ASSERT_NE(first, "Coat1");
  s.slots.resize(2);  // the first two slots only
  s.slots[0].variant = 4;
  doll::restore(doll, s);
  EXPECT_EQ(doll.currentVariant(first), 4);
  EXPECT_EQ(doll.currentVariant("Coat1"), 7) << "what the snapshot lacks stays";

  // A tree without any slots: a missing slot reads as variant 0, untinted and not shown, while a
  // real one starts at variant 1. The full restore at the end has no assertion; it only has to get
  // through without its slots.
  engine::Node bare("Editor");
  doll::Doll empty(bare);
  const doll::DollSnapshot none = doll::capture(empty);
  EXPECT_EQ(none.slots[0], (doll::SlotState{0, {}, false}));
  doll::restore(empty, doll::capture(doll));
}

}  // namespace

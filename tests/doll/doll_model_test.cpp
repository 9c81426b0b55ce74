// The doll model: its rules on the value, and the view it writes through to, change by change.
#include "doll/doll_model.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "doll/doll_snapshot.h"
#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/stage.h"

namespace {

// Writes down every change it is handed, in order.
struct RecordingView final : doll::DollView {
  // Each change becomes one line of text, so a single comparison checks values, order and the
  // absence of extra calls.
  std::vector<std::string> seen;
  void setVariant(std::string_view s, int n) override {
    seen.push_back(std::string(s) + "=" + std::to_string(n));
  }
  void setTint(std::string_view s, const engine::ColorTransform& t) override {
    // Only the red multiplier is written, with the six decimals of std::to_string: 0.5 reads
    // 0.500000. Tints that differ in another channel look alike here.
    seen.push_back(std::string(s) + " tint " + std::to_string(t.redMultiplier));
  }
  void setShown(std::string_view s, bool shown) override {
    seen.push_back(std::string(s) + (shown ? " shown" : " hidden"));
  }
  void stackingSwap(std::string_view s, std::string_view m) override {
    seen.push_back(std::string(s) + " swaps " + std::string(m));
  }
};

// Every slot with `count` variants, shown at 1 with no tint; the eyebrow at its start tint.
doll::DollModel::Facts facts(int count) {
  doll::DollModel::Facts f;
  // The counts and the slot states run parallel to snapshotSlots(), so both need its size; a test
  // finds a slot's entry through snapshotIndex.
  f.variantCounts.assign(doll::snapshotSlots().size(), count);
  f.swappable.fill(true);
  f.shown.slots.assign(doll::snapshotSlots().size(), doll::SlotState{});
  return f;
}

// A call that changes nothing must leave no entry. With ten variants, Nose asked for 0 stays at 1
// and sends nothing, while 99 is cut to 10 and sends Nose=10.
TEST(DollModel, HandsTheViewExactlyWhatChangedInOrder) {
  doll::DollModel m(facts(10));
  RecordingView v;
  m.setView(&v);
  m.setGroupVariant("Mouth2", 4);  // the whole group, lead first
  m.setGroupVariant("Mouth1", 4);  // nothing new
  m.setVariant("Nose", 0);         // already 1 by the slot rule
  m.setVariant("Nose", 99);        // the last variant
  m.setTint("Mouth2", {0.5, 1, 1, 1, 0, 0, 0, 0});
  m.setTint("Mouth2", {0.5, 1, 1, 1, 0, 0, 0, 0});
  // Eye variant 9 is one that hides the eyebrow. By the second call of the rule the eyebrow is
  // already hidden, so only one entry appears.
  m.setGroupVariant("Eye1", 9);
  m.applyEyebrowRule();
  m.applyEyebrowRule();
  m.stackingSwap("Shoe1", "Shoe11");
  m.stackingSwap("Shoe1", "Hairtail11");  // no such pair
  m.setVariant("NoSuchSlot", 3);
  EXPECT_EQ(v.seen, (std::vector<std::string>{"Mouth1=4", "Mouth2=4", "Nose=10",
                                              "Mouth2 tint 0.500000", "Eye1=9", "Eye2=9", "Eye3=9",
                                              "Eyebrow hidden", "Shoe1 swaps Shoe11"}));
  EXPECT_EQ(m.currentVariant("Nose"), 10);
  // The flags are indexed by stacking pair, and Shoe1 with Shoe11 is pair 4.
  EXPECT_TRUE(m.state().swapped[4]);
}

TEST(DollModel, AMissingSlotAndAnEmptyModelDoNothing) {
  doll::DollModel::Facts f = facts(5);
  // A count of 0 marks a slot the doll lacks: the group change passes over it, its tint is dropped
  // and its variant reads 0.
  f.variantCounts[static_cast<std::size_t>(doll::snapshotIndex("Coat3"))] = 0;
  f.swappable[0] = false;
  doll::DollModel m(f);
  RecordingView v;
  m.setView(&v);
  m.setGroupVariant("Coat1", 3);
  m.setTint("Coat3", {0, 0, 0, 1, 0, 0, 0, 0});
  m.stackingSwap("Hairtail1", "Hairtail11");
  EXPECT_EQ(v.seen, (std::vector<std::string>{"Coat1=3", "Coat2=3"}));
  EXPECT_EQ(m.currentVariant("Coat3"), 0);
  EXPECT_FALSE(m.state().swapped[0]);

  doll::DollModel none;
  none.setView(&v);
  none.setVariant("Nose", 2);
  none.setShown("Watermark", true);  // no doll: no watermark either
  EXPECT_FALSE(none.holdsDoll());
  // The recorder still holds the two Coat entries from the model above, so a size of 2 means the
  // empty model sent nothing.
  EXPECT_EQ(v.seen.size(), 2u);
  EXPECT_EQ(none.state().slots[0], (doll::SlotState{0, {}, false}));
}

TEST(DollModel, ACopyHoldsTheSameDollAndShowsItNowhere) {
  doll::DollModel m(facts(6));
  RecordingView v;
  m.setView(&v);
  // Copying takes the values but not the view, so the copy can change without a call to v.
  doll::DollModel copy = m;
  copy.toggle("Bodyextra1", 3);
  EXPECT_TRUE(v.seen.empty());
  EXPECT_EQ(copy.currentVariant("Bodyextra1"), 3);
  EXPECT_EQ(m.currentVariant("Bodyextra1"), 1);
  const auto before = m.revision();
  // Assigning sends the view just the differences, here one slot, and still moves the revision on.
  m.assign(copy.state());
  EXPECT_EQ(v.seen, std::vector<std::string>{"Bodyextra1=3"});
  EXPECT_EQ(m.state(), copy.state());
  EXPECT_GT(m.revision(), before);
}

// The scene as the view: whatever the model is asked, the scene then shows its value.
engine::NodeDef slotDef(std::string_view name, int count) {
  engine::NodeDef d;
  d.name = std::string(name);
  d.pageCount = count;
  for (int k = 1; k <= count; ++k) {
    engine::NodeDef v;
    v.name = d.name + "_" + std::to_string(k);
    // Variant k lives on page k alone, so the slot's page number is its variant. The rectangles
    // are k wide, which keeps the variants distinct.
    v.firstPage = v.lastPage = k;
    v.picture = std::make_shared<engine::RectPicture>(engine::Rect{0, 0, double(k), 1}, ~0u);
    d.children.push_back(std::move(v));
  }
  return d;
}

TEST(DollModel, TheSceneShowsTheModelAfterAnyOperations) {
  engine::NodeDef character, background, editor;
  character.name = "Character";
  background.name = "Background";
  for (const doll::SlotGroup& g : doll::slotGroups())
    for (std::string_view s : g.members)
      (g.container == doll::Container::Character ? character : background)
          .children.push_back(slotDef(s, 7));
  for (const doll::StackingPair& p : doll::stackingPairs())
    character.children.push_back(slotDef(p.marker, 1));
  editor.name = "Editor";
  // This copies both containers, so they must be complete by now. The nodes point back to their
  // definitions, so editor must also outlive node.
  editor.children = {background, character};
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  auto node = stage.instantiate(editor);
  doll::Doll scene(*node);
  doll::DollModel m(doll::factsOf(scene));
  // The model passes on changes only, so a difference present at the start could go uncorrected;
  // hence the check that both agree before the first operation.
  m.setView(&scene);
  ASSERT_EQ(m.state(), doll::capture(scene));

  // A fixed seed lets a failure be repeated.
  std::mt19937 rng(7);
  const auto names = doll::snapshotSlots();
  auto any = [&] { return std::string(names[rng() % names.size()]); };
  for (int i = 0; i < 2000; ++i) {
    switch (rng() % 6) {
      // Gives -1 to 8 against seven variants, so requests fall off both ends. The cast comes
      // before the subtraction because an unsigned 0 - 1 would wrap.
      case 0: m.setGroupVariant(any(), static_cast<int>(rng() % 10) - 1); break;
      case 1: m.toggle(any(), static_cast<int>(rng() % 6) + 2); break;
      // Red is 0, 0.5 or 1, and 1 makes the identity, so tints are also taken off again.
      case 2: m.setTint(any(), {double(rng() % 3) / 2, 1, 1, 1, 0, 0, 0, 0}); break;
      case 3: m.setShown(any(), rng() % 2 == 0); break;
      case 4: {
        // Indexes 0 to 7, so the table must hold at least eight pairs.
        const auto& p = doll::stackingPairs()[rng() % 8];
        m.stackingSwap(p.slot, p.marker);
        break;
      }
      default: m.applyEyebrowRule();
    }
    // Comparing after each operation stops the run at the first one that parts scene and model.
    ASSERT_EQ(doll::capture(scene), m.state()) << "after operation " << i;
  }
}

}  // namespace

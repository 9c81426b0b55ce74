/*
 * Poses a doll::Doll built over a small in-memory scene and checks which variant, tint, visibility
 * and stacking position its slots end up with. The definitions put one rectangle on each page of a
 * slot, with the variant's number as its width, so a test can check the picture itself and not
 * just the page number. The fixture instantiates that scene on a stage with a virtual clock and
 * wraps it in a Doll. Random numbers come from a queue that a test must fill before it makes a
 * pick.
 */
#include "doll/doll.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/stage.h"

namespace {

using engine::NodeDef;

// A slot with `count` variants, each a small rectangle of its own width.
NodeDef slotDef(const std::string& name, int count) {
  NodeDef d;
  d.name = name;
  d.pageCount = count;
  for (int k = 1; k <= count; ++k) {
    NodeDef v;
    v.name = name + "_" + std::to_string(k);
    // Variant k sits on page k alone, so moving the slot to a page leaves exactly one variant in
    // view.
    v.firstPage = v.lastPage = k;
    v.picture = std::make_shared<engine::RectPicture>(engine::Rect{0, 0, double(k), 1}, 0xffffffff);
    d.children.push_back(std::move(v));
  }
  return d;
}

NodeDef editorDef() {
  NodeDef character;
  character.name = "Character";
  // The counts are the upper limits that the clamping tests run into, such as 5 for Nose. The
  // order is the stacking order too, because each slot is appended in turn: Hairtail11 lands at
  // index 8 and Hairtail1 at index 9.
  for (auto [name, count] : std::vector<std::pair<std::string, int>>{{"Nose", 5},
                                                                     {"Mouth1", 10},
                                                                     {"Mouth2", 10},
                                                                     {"Eyebrow", 10},
                                                                     {"Eye1", 10},
                                                                     {"Eye2", 10},
                                                                     {"Eye3", 10},
                                                                     {"Bodyextra1", 6},
                                                                     {"Hairtail11", 1},
                                                                     {"Hairtail1", 6},
                                                                     {"Watermark", 1}})
    character.children.push_back(slotDef(name, count));
  NodeDef background;
  background.name = "Background";
  background.children.push_back(slotDef("Background3", 5));
  NodeDef editor;
  editor.name = "Editor";
  editor.children = {background, character};
  return editor;
}

class DollTest : public ::testing::Test {
 protected:
  // The order of these members matters: each initialiser uses one declared above it, from the
  // clock through the loop and stage to the editor tree and the doll. Destruction runs the other
  // way, so the tree goes before the stage.
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  NodeDef def = editorDef();
  std::unique_ptr<engine::Node> editor = stage.instantiate(def);
  doll::Doll doll{*editor};
  std::deque<double> draws;
  doll::RandomDraw draw = [this] {
    // Calling front() on an empty deque is undefined, so a test must queue at least as many draws
    // as its picks consume.
    double r = draws.front();
    draws.pop_front();
    return r;
  };
};

TEST_F(DollTest, SlotRuleClampsAndReadsBack) {
  struct Case {
    int set, shown;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {5, 5}, {6, 5}, {99, 5}};
  for (auto c : cases) {
    // The cases share one doll, so each starts from the variant the case before it left. Values
    // below 1 end at 1 and values above the five variants end at 5.
    doll.setVariant("Nose", c.set);
    EXPECT_EQ(doll.currentVariant("Nose"), c.shown) << "set " << c.set;
    EXPECT_EQ(doll.slot("Nose")->width(), c.shown) << "the variant's own picture shows";
  }
}

TEST_F(DollTest, RandomPickMapsDrawsOntoVariants) {
  // N = 6 on a five-variant slot: draws in [0, 2/6) give 1, then one variant each.
  struct Case {
    // With N = 6, k is the whole part of r * 6: 0.34 gives 2.04 and so 2, and 0.99 gives 5.94 and
    // so 5. The shown variant differs from k only for k = 0, which clamps to 1.
    double r;
    int k, shown;
  } cases[] = {{0.0, 0, 1}, {0.17, 1, 1}, {0.34, 2, 2}, {0.5, 3, 3}, {0.67, 4, 4}, {0.99, 5, 5}};
  for (auto c : cases) {
    draws = {c.r};
    // The return value is the number before clamping, so a draw of 0.0 returns 0 although the slot
    // then shows variant 1.
    EXPECT_EQ(doll.randomPick("Nose", 6, draw), c.k);
    EXPECT_EQ(doll.currentVariant("Nose"), c.shown) << "draw " << c.r;
  }
}

TEST_F(DollTest, LinkedGroupTakesOneDrawForAllMembers) {
  // 0.55 * 11 is 6.05, hence variant 6. The second draw would give 1, so a member that took a draw
  // of its own would show a different variant and leave the queue empty.
  draws = {0.55, 0.1};
  doll.randomPick("Mouth1", 11, draw);
  EXPECT_EQ(doll.currentVariant("Mouth1"), 6);
  EXPECT_EQ(doll.currentVariant("Mouth2"), 6);
  EXPECT_EQ(draws.size(), 1u) << "one draw serves the whole group";
  doll.setGroupVariant("Eye2", 4);  // any member names the group
  for (auto m : {"Eye1", "Eye2", "Eye3"}) EXPECT_EQ(doll.currentVariant(m), 4) << m;
}

TEST_F(DollTest, ToggleReadsTheLeadSlot) {
  doll.setVariant("Bodyextra1", 2);
  // Asking for the variant already shown goes back to 1, and asking for any other selects it. The
  // calls here therefore lead from 2 to 1, to 2 and to 4.
  doll.toggle("Bodyextra1", 2);
  EXPECT_EQ(doll.currentVariant("Bodyextra1"), 1);
  doll.toggle("Bodyextra1", 2);
  EXPECT_EQ(doll.currentVariant("Bodyextra1"), 2);
  doll.toggle("Bodyextra1", 4);
  EXPECT_EQ(doll.currentVariant("Bodyextra1"), 4) << "another button selects its own variant";
}

TEST_F(DollTest, TintAndVisibilitySurviveVariantChangesAndAreCopies) {
  engine::ColorTransform red{1, 0, 0, 1, 0, 0, 0, 0};
  doll.setTint("Mouth2", red);
  red.greenMultiplier = 1;  // the slot keeps its own copy
  doll.setShown("Mouth2", false);
  // Naming Mouth1 also moves Mouth2, as they are linked, so the hidden and tinted slot does go
  // through a variant change. Tint itself is not shared: Mouth1 must still have the identity.
  doll.setGroupVariant("Mouth1", 7);
  EXPECT_EQ(doll.tint("Mouth2"), (engine::ColorTransform{1, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(doll.isShown("Mouth2"));
  EXPECT_TRUE(doll.tint("Mouth1").isIdentity());
}

TEST_F(DollTest, EyebrowFollowsTheEyes) {
  // The limit lies between eye 8 and eye 9. The last case returns to 3 after two hidden ones, to
  // show that the rule also brings the eyebrow back.
  struct Case {
    int eye;
    bool browShown;
  } cases[] = {{1, true}, {8, true}, {9, false}, {10, false}, {3, true}};
  for (auto c : cases) {
    doll.setGroupVariant("Eye1", c.eye);
    doll.applyEyebrowRule();
    EXPECT_EQ(doll.isShown("Eyebrow"), c.browShown) << "eye " << c.eye;
  }
  doll.setGroupVariant("Eye1", 9);
  doll.applyEyebrowRule();
  // Choosing a variant for a hidden eyebrow changes its page but must not make it visible again.
  doll.setVariant("Eyebrow", 5);
  EXPECT_FALSE(doll.isShown("Eyebrow"));
  EXPECT_EQ(doll.currentVariant("Eyebrow"), 5);
}

TEST_F(DollTest, StackingSwapTwiceRestoresTheOrder) {
  engine::Node* c = doll.character();
  // Both indexes are taken before the first swap, since afterwards the original order could no
  // longer be read from the tree.
  int slot = c->indexOf(doll.slot("Hairtail1")), marker = c->indexOf(doll.slot("Hairtail11"));
  doll.stackingSwap("Hairtail1", "Hairtail11");
  EXPECT_EQ(c->indexOf(doll.slot("Hairtail1")), marker);
  EXPECT_EQ(c->indexOf(doll.slot("Hairtail11")), slot);
  doll.stackingSwap("Hairtail1", "Hairtail11");
  EXPECT_EQ(c->indexOf(doll.slot("Hairtail1")), slot);
}

TEST_F(DollTest, MissingSlots) {
  // Slots of the backdrop are reached the same way; unknown names do nothing.
  doll.setVariant("Background3", 4);
  EXPECT_EQ(doll.currentVariant("Background3"), 4);
  doll.setVariant("NoSuchSlot", 3);
  // Real variants count from 1, so 0 can only mean that there is no such slot.
  EXPECT_EQ(doll.currentVariant("NoSuchSlot"), 0);
}

}  // namespace

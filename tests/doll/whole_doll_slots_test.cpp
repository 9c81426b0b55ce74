/*
 * Checks the two operations that change a whole doll at once, randomItems and clearDoll, on a
 * scene built from the slot groups. The fixture swaps the random source for a queue of numbers,
 * which a test fills before the call; what is left in the queue afterwards tells how many draws
 * were taken. Results are read back from the scene through newly made Doll objects.
 */
#include "doll/whole_doll_slots.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "doll/slot_groups.h"
#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/stage.h"

namespace {

using engine::NodeDef;

// Every slot of both containers with eleven variants.
NodeDef slotDef(std::string_view name, int count) {
  // Eleven variants leave room above the largest expected number, 10, so a row with too large an N
  // would show as 11 instead of being cut to the right answer.
  NodeDef d;
  d.name = std::string(name);
  d.pageCount = count;
  for (int k = 1; k <= count; ++k) {
    NodeDef v;
    v.name = d.name + "_" + std::to_string(k);
    v.firstPage = v.lastPage = k;
    v.picture = std::make_shared<engine::RectPicture>(engine::Rect{0, 0, 1, 1}, 0xffffffff);
    d.children.push_back(std::move(v));
  }
  return d;
}

NodeDef rootDef() {
  NodeDef character, background;
  character.name = "Character";
  background.name = "Background";
  for (const auto& g : doll::slotGroups())
    for (auto m : g.members)
      (g.container == doll::Container::Character ? character : background)
          .children.push_back(slotDef(m, 11));
  NodeDef root;
  root.name = "AppRoot";
  root.children = {background, character};
  return root;
}

class WholeDollTest : public ::testing::Test {
 protected:
  // Members are built in the order declared, and each of these takes the one above it, so the
  // order matters.
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  std::deque<double> draws;
  NodeDef def = rootDef();
  engine::Node* root = nullptr;
  doll::RandomDraw draw = [this] {
    // An empty queue yields 0.0 instead of failing, so taking too many draws goes unnoticed here.
    double r = draws.empty() ? 0.0 : draws.front();
    if (!draws.empty()) draws.pop_front();
    return r;
  };

  void SetUp() override {
    stage.root().addChild(stage.instantiate(def));
    root = stage.root().child("AppRoot");
  }
  // The doll's state lives in the nodes, so a change made through one temporary is seen by the
  // next. The shared name is no clash: before :: the compiler looks up only namespaces and types.
  doll::Doll doll() { return doll::Doll(*root); }
};

TEST_F(WholeDollTest, RandomItemsDrawsOneNumberPerRowWithItsOwnN) {
  // Row by row, a draw just below (k + 1) / N gives k: the draws below pick the last number of
  // each row's N, so the rows' N are what the variants read back.
  struct Row {
    const char* slot;
    int n;
  } rows[] = {{"Effect", 10},      {"Background2", 4}, {"Background3", 4}, {"Background4", 5},
              {"Nose", 5},         {"Mouth1", 9},      {"Extra1", 3},      {"Extra2", 3},
              {"Extra3", 3},       {"Extra4", 3},      {"Extra5", 3},      {"Extra6", 3},
              {"Extra7", 3},       {"Eyebrow", 11},    {"Eye1", 11},       {"Skincolor", 8},
              {"Bodyextra1", 7},   {"Bodyextra2", 7},  {"Bodyextra3", 7},  {"Hairfront1", 10},
              {"Hairback1", 11},   {"Hairstrand1", 7}, {"Hairtail1", 7},   {"Torso1", 10},
              {"Bottomwear1", 10}, {"Coat1", 11},      {"Shoe1", 11},      {"Bonusitem1", 7},
              {"Bonusitem3", 7},   {"Bonusitem5", 7}};
  // The queue is first in, first out, so the rows above must stand in the order randomItems draws.
  // For N = 10 the draw is 0.95 and gives 9; an N of 11 would give 10 and an N of 9 would give 8.
  for (const auto& r : rows) draws.push_back((r.n - 0.5) / r.n);
  doll::Doll d = doll();
  doll::randomItems(d, draw);
  EXPECT_TRUE(draws.empty()) << "thirty draws, one per row";
  for (const auto& r : rows) {
    const auto* g = doll::groupOf(r.slot);
    ASSERT_NE(g, nullptr) << r.slot;
    // One draw serves the whole group, and the number drawn is the variant itself, so N - 1 is the
    // highest a row reaches.
    for (auto m : g->members) EXPECT_EQ(doll().currentVariant(m), r.n - 1) << m;
  }
  EXPECT_FALSE(doll().isShown("Eyebrow")) << "an eye draw of 10 hides the eyebrow";
  // These two have no row, so they stay at the variant they started with.
  EXPECT_EQ(doll().currentVariant("Background1"), 1);
  EXPECT_EQ(doll().currentVariant("Watermark"), 1);
}

TEST_F(WholeDollTest, ClearResetsVariantsAndTintsButKeepsWhatItLeavesAlone) {
  const engine::ColorTransform red{1, 0, 0, 1, 0, 0, 0, 0};
  for (const auto& g : doll::slotGroups())
    for (auto m : g.members) {
      // Variant 4 and a red tint both differ from the cleared state, so a slot that was reset can
      // be told from one left alone.
      doll().setVariant(m, 4);
      doll().setTint(m, red);
    }
  doll().setShown("Eyebrow", false);
  doll().setShown("Mouth2", false);
  doll().setShown("Hairback1", false);
  // Tints are reset by this list, while variants are reset whether listed or not. Effect is not in
  // it: it returns to variant 1 but stays red.
  const std::string_view reset[] = {"Nose",       "Mouth2", "Background2", "Eye2",
                                    "Skincolor2", "Coat3",  "Bonusitem6"};
  doll::Doll d = doll();
  doll::clearDoll(d, reset);
  for (const auto& g : doll::slotGroups())
    for (auto m : g.members) {
      const bool kept = m == "Background1" || m == "Watermark";
      EXPECT_EQ(doll().currentVariant(m), kept ? 4 : 1) << m;
    }
  EXPECT_TRUE(doll().isShown("Eyebrow"));
  // The eyebrow is not in the list either, yet clearing shows it again and gives it its own
  // default tint, not the identity.
  EXPECT_EQ(doll().tint("Eyebrow"), doll::kEyebrowDefaultTint);
  for (std::string_view s : reset) EXPECT_TRUE(doll().tint(s).isIdentity()) << s;
  for (const char* s : {"Background1", "Effect"}) EXPECT_EQ(doll().tint(s), red) << s;
  EXPECT_FALSE(doll().isShown("Mouth2")) << "visibility is the pages' business";
  EXPECT_FALSE(doll().isShown("Hairback1"));
}

}  // namespace

namespace {

// A group the filter refuses gets no draw, so the draws go on to the next group it allows: the
// eyes refused keep their variant and the eyebrow its shown flag, even after a hiding draw.
TEST_F(WholeDollTest, RandomItemsSkipsTheGroupsTheFilterRefuses) {
  doll().setVariant("Eye1", 3);
  // All draws are equal, so it does not matter which group takes which; the count left over shows
  // the skips: 30 less 25 is 5. For the eyes 0.95 of eleven would be 10, which hides the eyebrow.
  for (int i = 0; i < 30; ++i) draws.push_back(0.95);
  doll::Doll d = doll();
  doll::randomItems(d, draw, [](const doll::SlotGroup& g) {
    // The filter is asked about groups, not single slots, so refusing a lead refuses its whole
    // group.
    return g.lead() != "Eye1" && !g.lead().starts_with("Hair");
  });
  EXPECT_EQ(draws.size(), 5u) << "no draw for the eyes and the four hair groups";
  EXPECT_EQ(doll().currentVariant("Eye1"), 3);
  EXPECT_TRUE(doll().isShown("Eyebrow"));
  EXPECT_EQ(doll().currentVariant("Hairfront1"), 1);
  EXPECT_EQ(doll().currentVariant("Torso1"), 9) << "0.95 of ten is 9";
}

}  // namespace

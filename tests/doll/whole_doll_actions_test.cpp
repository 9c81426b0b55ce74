/*
 * Clicks the clear, random-items and random-colors buttons of an instantiated scene and checks
 * what they do to the whole doll. The scene is generated from doll::slotGroups(), so it has every
 * slot of that table, plus the buttons and the confirmation box. WholeDollActions gets its
 * surroundings through the fixture: the scene root, the settings, a queue of draws and a callback
 * that records which color pickers were asked. A click acts at once when its shownomore setting is
 * 2; with 1 the box has to be answered first.
 */
#include "doll/whole_doll_actions.h"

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

// Every slot of both containers with eleven variants, and the box with its buttons.
NodeDef slotDef(std::string_view name, int count) {
  NodeDef d;
  d.name = std::string(name);
  d.pageCount = count;
  for (int k = 1; k <= count; ++k) {
    NodeDef v;
    v.name = d.name + "_" + std::to_string(k);
    v.firstPage = v.lastPage = k;
    // The pictures are all alike because these tests read page numbers and never measure a slot.
    v.picture = std::make_shared<engine::RectPicture>(engine::Rect{0, 0, 1, 1}, 0xffffffff);
    d.children.push_back(std::move(v));
  }
  return d;
}

NodeDef button(std::string name) {
  NodeDef b;
  b.name = std::move(name);
  b.button = true;
  return b;
}

NodeDef rootDef() {
  NodeDef character, background;
  character.name = "Character";
  background.name = "Background";
  // Taking the slots from the table keeps the scene in step with it when slots are added. Eleven
  // variants are enough for the largest N used below, 11, whose highest pick is 10, so clamping at
  // the top can't hide a wrong number.
  for (const auto& g : doll::slotGroups())
    for (auto m : g.members)
      (g.container == doll::Container::Character ? character : background)
          .children.push_back(slotDef(m, 11));
  NodeDef box;
  box.name = "areyousurebox";
  for (auto b : {"areyousureboxyes", "areyousureboxno", "dontshowagain"})
    box.children.push_back(button(b));
  NodeDef tools;
  tools.name = "Panels3";
  for (auto b : {"Clearbutton", "Randomitembutton", "Randomcolorbutton"})
    tools.children.push_back(button(b));
  NodeDef root;
  root.name = "AppRoot";
  root.children = {background, character, tools, box};
  return root;
}

class WholeDollTest : public ::testing::Test {
 protected:
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  // These must be declared before the actions, which are constructed with them. The tests change
  // them later, just before a click: shownomore1 goes with clear, shownomore2 with random items
  // and shownomore3 with random colors.
  std::optional<int> areyousure = 5, shownomore1 = 1, shownomore2 = 1, shownomore3 = 1;
  std::deque<double> draws;
  std::vector<std::string> asked;
  NodeDef def = rootDef();
  // Null until SetUp has run. The actions are constructed earlier than that, so they get a
  // function that reads this pointer when called and not the pointer's value.
  engine::Node* root = nullptr;
  doll::WholeDollActions actions{
      stage.behaviours(), [this] { return root; },
      {areyousure, shownomore1, shownomore2, shownomore3},
      [this] {
        // An empty queue yields 0.0, so a test that doesn't care about draws need not fill it. The
        // price is that a draw too many goes unnoticed here, while one too few leaves the queue
        // non-empty.
        double r = draws.empty() ? 0.0 : draws.front();
        if (!draws.empty()) draws.pop_front();
        return r;
      },
      [this](std::string_view picker) {
        // Copied into a string, because the view need not outlive the call and the list is
        // compared after the click.
        asked.emplace_back(picker);
        // A stand-in picker: the skin picker tints its two slots alike, as the real one does.
        if (picker == "Skin2colors") {
          doll().setTint("Skincolor2", {0.5, 1, 1, 1, 0, 0, 0, 0});
          doll().setTint("Nose", {0.5, 1, 1, 1, 0, 0, 0, 0});
        }
      }};

  void SetUp() override {
    // The stage's root takes over ownership of the tree, so the fixture's pointer is only borrowed
    // and is looked up again by name.
    stage.root().addChild(stage.instantiate(def));
    root = stage.root().child("AppRoot");
  }
  // Each call makes a new Doll over the same tree. What a test sets through one is seen through
  // the next, since variants, tints and visibility are kept in the tree and not in the Doll.
  doll::Doll doll() { return doll::Doll(*root); }
  // The name must exist in the scene: find() returns null for an unknown one, and the result is
  // used unchecked.
  void click(const char* name) { root->find(name)->click(); }
  bool boxShown() { return root->find("areyousurebox")->visible(); }
};

TEST_F(WholeDollTest, RandomColorsAsksEveryPickerOnceInItsOwnOrder) {
  // shownomore3 is still 1, so this click only opens the box, and the pickers are asked once the
  // yes button is clicked.
  click("Randomcolorbutton");
  EXPECT_TRUE(asked.empty()) << "nothing before the box is answered";
  click("areyousureboxyes");
  const std::vector<std::string> expected = {
      "Background2colors", "Effectcolors", "Background3part1colors", "Background3part2colors",
      "Background3part3colors", "Mouthcolors", "Eyebrowcolors", "Eye2colors", "Eye3colors",
      "Skin1colors", "Skin2colors", "Bodyextra1colors", "Bodyextra2colors",
      "Bodyextra2part2colors", "Bodyextra3colors", "Bodyextra3part2colors", "Hairfront1colors",
      "Hairfront2colors", "Hairback1colors", "Hairback2colors",
      // First the first strand and tail, then the second: not the pickers' creation order.
      "Hairstrand1colors", "Hairstrand2colors", "Hairtail1colors", "Hairtail2colors",
      "Torso1colors", "Torso2colors", "Bottomwear1colors", "Bottomwear2colors", "Coat1colors",
      "Coat2colors", "Shoe1colors", "Shoe2colors", "Bonusitem11colors", "Bonusitem22colors",
      "Bonusitem3colors", "Bonusitem4colors", "Bonusitem5colors", "Bonusitem6colors"};
  EXPECT_EQ(asked, expected);
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(doll().tint("Nose"), doll().tint("Skincolor2"));
  // Random colors must leave the variants alone, so the slots still show the first one.
  for (const char* s : {"Nose", "Eye1", "Torso1"}) EXPECT_EQ(doll().currentVariant(s), 1) << s;
}

TEST_F(WholeDollTest, RandomItemsDrawsOneNumberPerRowWithItsOwnN) {
  // Row by row, a draw just below (k + 1) / N gives k: the draws below pick the last number of
  // each row's N, so the rows' N are what the variants read back.
  struct Row {
    // The slot names the linked group that its row draws for, and n is the N of that draw, so
    // picks run from 0 to n - 1.
    const char* slot;
    int n;
  } rows[] = {{"Effect", 10},      {"Background2", 4},  {"Background3", 4},  {"Background4", 5},
              {"Nose", 5},         {"Mouth1", 9},       {"Extra1", 3},       {"Extra2", 3},
              {"Extra3", 3},       {"Extra4", 3},       {"Extra5", 3},       {"Extra6", 3},
              {"Extra7", 3},       {"Eyebrow", 11},     {"Eye1", 11},        {"Skincolor", 8},
              {"Bodyextra1", 7},   {"Bodyextra2", 7},   {"Bodyextra3", 7},   {"Hairfront1", 10},
              {"Hairback1", 11},   {"Hairstrand1", 7},  {"Hairtail1", 7},    {"Torso1", 10},
              {"Bottomwear1", 10}, {"Coat1", 11},       {"Shoe1", 11},       {"Bonusitem1", 7},
              {"Bonusitem3", 7},   {"Bonusitem5", 7}};
  // Multiplied by n this gives n - 0.5, whose whole part is n - 1. For Nose the draw is 0.9: with
  // N = 5 that is 4.5 and so 4, while N = 6 would give 5 and N = 4 would give 3, so a wrong N
  // shows. A changed row order also shows wherever neighbouring rows differ in N.
  for (const auto& r : rows) draws.push_back((r.n - 0.5) / r.n);
  // With 2 the click acts without the box, so no yes is needed.
  shownomore2 = 2;
  click("Randomitembutton");
  EXPECT_TRUE(draws.empty()) << "thirty draws, one per row";
  for (const auto& r : rows) {
    const auto* g = doll::groupOf(r.slot);
    // An assertion that ends the test, because the loop below dereferences the group.
    ASSERT_NE(g, nullptr) << r.slot;
    // Linked members must all show the one pick of their row: for Mouth1, with N = 9, that is 8
    // throughout the group.
    for (auto m : g->members) EXPECT_EQ(doll().currentVariant(m), r.n - 1) << m;
  }
  EXPECT_FALSE(doll().isShown("Eyebrow")) << "an eye draw of 10 hides the eyebrow";
  // Neither slot has a row in the table, so both stay at the variant they started with.
  EXPECT_EQ(doll().currentVariant("Background1"), 1);
  EXPECT_EQ(doll().currentVariant("Watermark"), 1);
}

TEST_F(WholeDollTest, ClearResetsVariantsAndTintsButKeepsWhatItLeavesAlone) {
  const engine::ColorTransform red{1, 0, 0, 1, 0, 0, 0, 0};
  for (const auto& g : doll::slotGroups())
    for (auto m : g.members) {
      // Variant 4 and a red tint differ from every reset value, so whatever the clear leaves alone
      // can be told from what it resets.
      doll().setVariant(m, 4);
      doll().setTint(m, red);
    }
  // Three slots are hidden, but only the eyebrow is expected back. The other two show that
  // clearing doesn't simply make everything visible.
  doll().setShown("Eyebrow", false);
  doll().setShown("Mouth2", false);
  doll().setShown("Hairback1", false);
  shownomore1 = 2;
  click("Clearbutton");
  for (const auto& g : doll::slotGroups())
    for (auto m : g.members) {
      const bool kept = m == "Background1" || m == "Watermark";
      EXPECT_EQ(doll().currentVariant(m), kept ? 4 : 1) << m;
    }
  EXPECT_TRUE(doll().isShown("Eyebrow"));
  // The eyebrow is checked apart from the list below because it returns to a default tint of its
  // own.
  EXPECT_EQ(doll().tint("Eyebrow"), doll::kEyebrowDefaultTint);
  for (const char* s : {"Nose", "Mouth2", "Background2", "Eye2", "Skincolor2", "Coat3", "Bonusitem6"})
    EXPECT_TRUE(doll().tint(s).isIdentity()) << s;
  // Variant and tint are kept separately: Effect goes back to variant 1 above yet keeps its red
  // tint, while Background1 keeps both.
  for (const char* s : {"Background1", "Effect"}) EXPECT_EQ(doll().tint(s), red) << s;
  EXPECT_FALSE(doll().isShown("Mouth2")) << "visibility is the pages' business";
  EXPECT_FALSE(doll().isShown("Hairback1"));
}

}  // namespace

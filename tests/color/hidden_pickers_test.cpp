// The hidden pickers' table: the order Random colours asks them in, and the slots each one
// tints, which come from the target codes; and the tints Clear resets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/whole_doll/whole_doll_actions.h"
#include "color/hidden_pickers.h"

namespace {

TEST(HiddenPickers, RandomColorsAsksEveryPickerOnceInItsOwnOrder) {
  // Collects the names in table order. Comparing whole vectors makes a missing, repeated or moved
  // picker fail alike.
  std::vector<std::string> asked;
  for (const auto& p : color::hiddenPickerRows()) asked.emplace_back(p.name);
  const std::vector<std::string> expected = {
      "Background2colors", "Effectcolors", "Background3part1colors", "Background3part2colors",
      "Background3part3colors", "Mouthcolors", "Eyebrowcolors", "Eye2colors", "Eye3colors",
      "Skin1colors", "Skin2colors", "Bodyextra1colors", "Bodyextra2colors",
      "Bodyextra2part2colors", "Bodyextra3colors", "Bodyextra3part2colors", "Hairfront1colors",
      "Hairfront2colors", "Hairback1colors", "Hairback2colors",
      // First the first strand and tail, then the second.
      "Hairstrand1colors", "Hairstrand2colors", "Hairtail1colors", "Hairtail2colors",
      "Torso1colors", "Torso2colors", "Bottomwear1colors", "Bottomwear2colors", "Coat1colors",
      "Coat2colors", "Shoe1colors", "Shoe2colors", "Bonusitem11colors", "Bonusitem22colors",
      "Bonusitem3colors", "Bonusitem4colors", "Bonusitem5colors", "Bonusitem6colors"};
  EXPECT_EQ(asked, expected);
}

TEST(HiddenPickers, EachTintsTheSlotsOfItsTargetCodeAndNoSlotHasTwo) {
  // A slot cannot be read off the picker's name: Background2colors tints Background1, and
  // Background3part1colors tints Background2. Skin2colors and Coat2colors tint two slots.
  struct Case {
    const char* picker;
    std::vector<std::string_view> slots;
  } cases[] = {
      {"Background2colors", {"Background1"}},  {"Background3part1colors", {"Background2"}},
      {"Skin2colors", {"Skincolor2", "Nose"}}, {"Coat2colors", {"Coat2", "Coat3"}},
      {"Bonusitem11colors", {"Bonusitem1"}},   {"Eyebrowcolors", {"Eyebrow"}},
  };
  for (const auto& c : cases) EXPECT_EQ(color::hiddenPickerTints(c.picker), c.slots) << c.picker;
  EXPECT_EQ(color::hiddenPickerHandler("Skin2colors"), "Skin2color");
  // Holds views, not copies, so the names must outlive the `slots` of one round. A failed insert
  // means that two pickers share a slot, and the later one would overwrite the colour of the
  // earlier.
  std::set<std::string_view> tinted;
  for (const auto& p : color::hiddenPickerRows()) {
    const auto slots = color::hiddenPickerTints(p.name);
    EXPECT_FALSE(slots.empty()) << p.name << " tints nothing";
    for (auto s : slots) EXPECT_TRUE(tinted.insert(s).second) << s << " has two pickers";
  }
  // The 38 pickers listed in the test above tint one slot apiece, except the two that tint a
  // second: 38 + 2 is 40.
  EXPECT_EQ(tinted.size(), 40u);
}

TEST(ClearAction, ResetsEveryPanelTintButTheEyebrowEffectAndSky) {
  std::set<std::string_view> reset;
  // The insert also catches a slot listed twice, which the final count of a set would hide.
  for (auto s : app::WholeDollActions::clearedTints()) EXPECT_TRUE(reset.insert(s).second) << s;
  for (const char* s : {"Nose", "Mouth2", "Background2", "Background4", "Eye2", "Skincolor2",
                        "Bodyextra3part2", "Coat3", "Bonusitem6"})
    EXPECT_TRUE(reset.count(s)) << s;
  for (const char* s : {"Eyebrow", "Effect", "Background1"}) EXPECT_FALSE(reset.count(s)) << s;
  // The count covers the slots not named here: 40 tinted slots less Eyebrow, Effect and
  // Background1 leave 37. A new picker slot that Clear should reset changes both totals.
  EXPECT_EQ(reset.size(), 37u);
}

}  // namespace

/*
 * Holds the fixed tables that tie the colour panel's pages and buttons to the doll's slots. A page
 * or target button yields a target code, and the code's row gives the slots for each palette and
 * the hidden picker for each random button. The tables are static and never change, so pointers,
 * references and spans into them stay usable after the call.
 */
#include "color/target_codes.h"

#include <algorithm>

namespace color {

// Each row holds the code, the first palette's slots, the second palette's slots, and the random
// picker for each. Codes 1, 14 and 21 have no row. The first slot of the first list matters most:
// the panel compares its tint with the swatches to place the ring.
std::span<const TargetCode> targetCodes() {
  static const std::vector<TargetCode> rows = {
      {2, {"Mouth2"}, {}, "Mouthcolors", ""},
      {3, {"Eye2"}, {"Eye3"}, "Eye2colors", "Eye3colors"},
      {4, {"Eyebrow"}, {}, "Eyebrowcolors", ""},
      {5, {"Hairfront1"}, {"Hairfront2"}, "Hairfront1colors", "Hairfront2colors"},
      {6, {"Hairback1"}, {"Hairback2"}, "Hairback1colors", "Hairback2colors"},
      {7, {"Hairstrand1"}, {"Hairstrand2"}, "Hairstrand1colors", "Hairstrand2colors"},
      {8, {"Torso1"}, {"Torso2"}, "Torso1colors", "Torso2colors"},
      {9, {"Bottomwear1"}, {"Bottomwear2"}, "Bottomwear1colors", "Bottomwear2colors"},
      {10, {"Coat1"}, {"Coat2", "Coat3"}, "Coat1colors", "Coat2colors"},
      {11, {"Shoe1"}, {"Shoe2"}, "Shoe1colors", "Shoe2colors"},
      {12, {"Bonusitem1"}, {"Bonusitem2"}, "Bonusitem11colors", "Bonusitem22colors"},
      {13, {"Bonusitem3"}, {"Bonusitem4"}, "Bonusitem3colors", "Bonusitem4colors"},
      {15, {"Effect"}, {"Background1"}, "Effectcolors", "Background2colors"},
      {16, {"Background2"}, {}, "Background3part1colors", ""},
      {17, {"Background3"}, {}, "Background3part2colors", ""},
      {18, {"Background4"}, {}, "Background3part3colors", ""},
      {19, {"Hairtail1"}, {"Hairtail2"}, "Hairtail1colors", "Hairtail2colors"},
      {20, {"Bonusitem5"}, {"Bonusitem6"}, "Bonusitem5colors", "Bonusitem6colors"},
      {22, {"Bodyextra1"}, {}, "Bodyextra1colors", ""},
      {23, {"Bodyextra2"}, {"Bodyextra2part2"}, "Bodyextra2colors", "Bodyextra2part2colors"},
      {24, {"Bodyextra3"}, {"Bodyextra3part2"}, "Bodyextra3colors", "Bodyextra3part2colors"},
      {25, {"Skincolor"}, {"Skincolor2", "Nose"}, "Skin1colors", "Skin2colors"},
  };
  return rows;
}

// Returns null for a code without a row, which callers must check.
const TargetCode* targetCode(int code) {
  auto rows = targetCodes();
  auto it =
      std::find_if(rows.begin(), rows.end(), [&](const TargetCode& r) { return r.code == code; });
  return it == rows.end() ? nullptr : &*it;
}

// The last flag covers the second palette and is true exactly where the code's second slot list is
// empty: code 4 has none, code 3 has Eye3. Keep the two tables in step when changing either. The
// first button of each group carries the code its page starts on in pageSetup, such as 22 on page
// 3.
std::span<const TargetButton> targetButtons() {
  static const TargetButton buttons[] = {
      {"Coloreyebrowbutton", 2, 4, 120, 310, true},
      {"Coloreyebutton", 2, 3, 205, 310, false},
      {"Colorextrabody1button", 3, 22, 120, 310, true},
      {"Colorextrabody2button", 3, 23, 205, 310, false},
      {"Colorextrabody3button", 3, 24, 290, 310, false},
      {"Colorextrabody4button", 3, 25, 375, 310, false},
      {"Colorstrandbutton", 6, 7, 120, 310, false},
      {"Colortailbutton", 6, 19, 205, 310, false},
      {"Colorbonusitembutton1", 11, 12, 120, 310, false},
      {"Colorbonusitembutton2", 11, 13, 205, 310, false},
      {"Colorbonusitembutton3", 11, 20, 290, 310, false},
      {"Colorbackground1button", 13, 16, 120, 310, true},
      {"Colorbackground2button", 13, 17, 205, 310, true},
      {"Colorbackground3button", 13, 18, 290, 310, true},
  };
  return buttons;
}

// Each row holds the page, its starting code, whether the marker shows and whether the second
// palette is covered. The marker shows on pages 2, 3, 6, 11 and 13, the ones with target buttons.
const PageSetup& pageSetup(int page) {
  static const PageSetup pages[] = {
      {1, 2, false, true},   {2, 4, true, true},     {3, 22, true, true},   {4, 5, false, false},
      {5, 6, false, false},  {6, 7, true, false},    {7, 8, false, false},  {8, 9, false, false},
      {9, 10, false, false}, {10, 11, false, false}, {11, 12, true, false}, {12, 15, false, false},
      {13, 16, true, true},
  };
  // Rows are found by position, so they must stay in page order. Out-of-range pages take the
  // nearest end: 0 gives page 1 and 20 gives page 13.
  return pages[std::clamp(page, 1, 13) - 1];
}

}  // namespace color

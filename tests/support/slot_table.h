#pragma once

// The doll's slot groups as the tests know them, typed once here and not read from the app's
// own table, so that a fault in either shows: the slots of each group, their container, the
// highest variant their buttons select, and the N of the random pick on the item page and in
// Random items (0: none; a pick with N asks for 0 to N - 1). In the order Random items draws
// them; the two groups it leaves alone come last.
#include <string>
#include <vector>

namespace slottable {

struct Group {
  std::vector<std::string> slots;
  std::string container;
  int buttonMax;
  int pageN;
  int dollN;
};

inline const std::vector<Group>& groups() {
  static const std::string ch = "Character", bg = "Background";
  static const std::vector<Group> g = {
      {{"Effect"}, ch, 7, 11, 10},
      {{"Background2", "Background2part2"}, bg, 3, 4, 4},
      {{"Background3", "Background3part2"}, bg, 3, 6, 4},
      {{"Background4"}, bg, 4, 6, 5},
      {{"Nose"}, ch, 5, 6, 5},
      {{"Mouth1", "Mouth2"}, ch, 10, 11, 9},
      {{"Extra1"}, ch, 2, 3, 3},
      {{"Extra2"}, ch, 2, 3, 3},
      {{"Extra3"}, ch, 2, 3, 3},
      {{"Extra4"}, ch, 2, 3, 3},
      {{"Extra5"}, ch, 2, 3, 3},
      {{"Extra6"}, ch, 2, 3, 3},
      {{"Extra7"}, ch, 2, 3, 3},
      {{"Eyebrow"}, ch, 10, 11, 11},
      {{"Eye1", "Eye2", "Eye3"}, ch, 10, 11, 11},
      {{"Skincolor", "Skincolor2"}, ch, 7, 8, 8},
      {{"Bodyextra1"}, ch, 6, 7, 7},
      {{"Bodyextra2", "Bodyextra2part2"}, ch, 6, 7, 7},
      {{"Bodyextra3", "Bodyextra3part2"}, ch, 6, 7, 7},
      {{"Hairfront1", "Hairfront2"}, ch, 9, 10, 10},
      {{"Hairback1", "Hairback2"}, ch, 10, 10, 11},
      {{"Hairstrand1", "Hairstrand2"}, ch, 6, 7, 7},
      {{"Hairtail1", "Hairtail2"}, ch, 6, 7, 7},
      {{"Torso1", "Torso2"}, ch, 9, 10, 10},
      {{"Bottomwear1", "Bottomwear2"}, ch, 9, 12, 10},
      {{"Coat1", "Coat2", "Coat3"}, ch, 10, 12, 11},
      {{"Shoe1", "Shoe2"}, ch, 10, 12, 11},
      {{"Bonusitem1", "Bonusitem2"}, ch, 6, 7, 7},
      {{"Bonusitem3", "Bonusitem4"}, ch, 6, 7, 7},
      {{"Bonusitem5", "Bonusitem6"}, ch, 6, 7, 7},
      {{"Watermark"}, ch, 1, 0, 0},
      {{"Background1"}, bg, 1, 0, 0},
  };
  return g;
}

}  // namespace slottable

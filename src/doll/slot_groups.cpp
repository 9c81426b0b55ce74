#include "doll/slot_groups.h"

namespace doll {
namespace {

using C = Container;

const std::vector<SlotGroup>& table() {
  static const std::vector<SlotGroup> groups = {
      {C::Character, {"Nose"}, 6, 5, {"Nose"}},
      {C::Character, {"Mouth1", "Mouth2"}, 11, 9, {"Mouth2"}},
      {C::Character, {"Extra1"}, 3, 3, {}},
      {C::Character, {"Extra2"}, 3, 3, {}},
      {C::Character, {"Extra3"}, 3, 3, {}},
      {C::Character, {"Extra4"}, 3, 3, {}},
      {C::Character, {"Extra5"}, 3, 3, {}},
      {C::Character, {"Extra6"}, 3, 3, {}},
      {C::Character, {"Extra7"}, 3, 3, {}},
      {C::Character, {"Eyebrow"}, 11, 11, {"Eyebrow"}},
      {C::Character, {"Eye1", "Eye2", "Eye3"}, 11, 11, {"Eye2", "Eye3"}},
      {C::Character, {"Skincolor", "Skincolor2"}, 8, 8, {"Skincolor", "Skincolor2"}},
      {C::Character, {"Bodyextra1"}, 7, 7, {"Bodyextra1"}},
      {C::Character, {"Bodyextra2", "Bodyextra2part2"}, 7, 7, {"Bodyextra2", "Bodyextra2part2"}},
      {C::Character, {"Bodyextra3", "Bodyextra3part2"}, 7, 7, {"Bodyextra3", "Bodyextra3part2"}},
      {C::Character, {"Hairfront1", "Hairfront2"}, 10, 10, {"Hairfront1", "Hairfront2"}},
      {C::Character, {"Hairback1", "Hairback2"}, 10, 11, {"Hairback1", "Hairback2"}},
      {C::Character, {"Hairstrand1", "Hairstrand2"}, 7, 7, {"Hairstrand1", "Hairstrand2"}},
      {C::Character, {"Hairtail1", "Hairtail2"}, 7, 7, {"Hairtail1", "Hairtail2"}},
      {C::Character, {"Torso1", "Torso2"}, 10, 10, {"Torso1", "Torso2"}},
      {C::Character, {"Bottomwear1", "Bottomwear2"}, 12, 10, {"Bottomwear1", "Bottomwear2"}},
      {C::Character, {"Coat1", "Coat2", "Coat3"}, 12, 11, {"Coat1", "Coat2", "Coat3"}},
      {C::Character, {"Shoe1", "Shoe2"}, 12, 11, {"Shoe1", "Shoe2"}},
      {C::Character, {"Bonusitem1", "Bonusitem2"}, 7, 7, {"Bonusitem1", "Bonusitem2"}},
      {C::Character, {"Bonusitem3", "Bonusitem4"}, 7, 7, {"Bonusitem3", "Bonusitem4"}},
      {C::Character, {"Bonusitem5", "Bonusitem6"}, 7, 7, {"Bonusitem5", "Bonusitem6"}},
      {C::Character, {"Effect"}, 11, 10, {"Effect"}},
      {C::Character, {"Watermark"}, 0, 0, {}},
      {C::Background, {"Background1"}, 0, 0, {"Background1"}},
      {C::Background, {"Background2", "Background2part2"}, 4, 4, {"Background2"}},
      {C::Background, {"Background3", "Background3part2"}, 6, 4, {"Background3"}},
      {C::Background, {"Background4"}, 6, 5, {"Background4"}},
  };
  return groups;
}

}  // namespace

std::span<const SlotGroup> slotGroups() { return table(); }

const SlotGroup* groupOf(std::string_view slot) {
  for (const auto& g : table())
    for (auto m : g.members)
      if (m == slot) return &g;
  return nullptr;
}

std::span<const StackingPair> stackingPairs() {
  static const StackingPair pairs[] = {
      {"Hairtail1", "Hairtail11"},     {"Hairtail2", "Hairtail22"},
      {"Bottomwear1", "Bottomwear11"}, {"Bottomwear2", "Bottomwear22"},
      {"Shoe1", "Shoe11"},             {"Shoe2", "Shoe22"},
      {"Bonusitem3", "Bonusitem33"},   {"Bonusitem4", "Bonusitem44"},
  };
  return pairs;
}

}  // namespace doll

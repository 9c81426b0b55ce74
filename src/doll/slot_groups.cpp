/*
 * Holds the fixed tables of linked slots and stacking pairs that drive the doll's operations. The
 * groups are built on first use and never change, so pointers from groupOf and spans from
 * slotGroups stay valid. Row order matters beyond lookup: random draws are spent in it and
 * snapshot entries are laid out in it.
 */
#include "doll/slot_groups.h"

namespace doll {
namespace {

using C = Container;

// A row gives the container, the members with the lead first, and the two random ranges. The
// ranges are exclusive bounds for floor(r * N): the mouth's 11 yields 0 to 10, its 9 yields 0 to
// 8. A slot belongs in one row only, because groupOf stops at the first match.
const std::vector<SlotGroup>& table() {
  static const std::vector<SlotGroup> groups = {
      {C::Character, {"Effect"}, 11, 10},
      {C::Background, {"Background1"}, 0, 0},
      {C::Background, {"Background2", "Background2part2"}, 4, 4},
      {C::Background, {"Background3", "Background3part2"}, 6, 4},
      {C::Background, {"Background4"}, 6, 5},
      {C::Character, {"Nose"}, 6, 5},
      {C::Character, {"Mouth1", "Mouth2"}, 11, 9},
      {C::Character, {"Extra1"}, 3, 3},
      {C::Character, {"Extra2"}, 3, 3},
      {C::Character, {"Extra3"}, 3, 3},
      {C::Character, {"Extra4"}, 3, 3},
      {C::Character, {"Extra5"}, 3, 3},
      {C::Character, {"Extra6"}, 3, 3},
      {C::Character, {"Extra7"}, 3, 3},
      {C::Character, {"Eyebrow"}, 11, 11},
      {C::Character, {"Eye1", "Eye2", "Eye3"}, 11, 11},
      {C::Character, {"Skincolor", "Skincolor2"}, 8, 8},
      {C::Character, {"Bodyextra1"}, 7, 7},
      {C::Character, {"Bodyextra2", "Bodyextra2part2"}, 7, 7},
      {C::Character, {"Bodyextra3", "Bodyextra3part2"}, 7, 7},
      {C::Character, {"Hairfront1", "Hairfront2"}, 10, 10},
      {C::Character, {"Hairback1", "Hairback2"}, 10, 11},
      {C::Character, {"Hairstrand1", "Hairstrand2"}, 7, 7},
      {C::Character, {"Hairtail1", "Hairtail2"}, 7, 7},
      {C::Character, {"Torso1", "Torso2"}, 10, 10},
      {C::Character, {"Bottomwear1", "Bottomwear2"}, 12, 10},
      {C::Character, {"Coat1", "Coat2", "Coat3"}, 12, 11},
      {C::Character, {"Shoe1", "Shoe2"}, 12, 11},
      {C::Character, {"Bonusitem1", "Bonusitem2"}, 7, 7},
      {C::Character, {"Bonusitem3", "Bonusitem4"}, 7, 7},
      {C::Character, {"Bonusitem5", "Bonusitem6"}, 7, 7},
      {C::Character, {"Watermark"}, 0, 0},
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

// The two halves of an item stand next to each other, at an even index and the one after it;
// snapshotFault relies on that. Snapshots store swaps by index into this table, and their array
// has room for eight.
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

/*
 * Clears or randomises the slots of a Doll the caller supplies, walking the linked groups in table
 * order, with no confirmation of its own.
 */
#include "doll/whole_doll_slots.h"

namespace doll {

void clearDoll(Doll& doll, std::span<const std::string_view> resetTints) {
  for (const SlotGroup& g : slotGroups())
    if (g.wholeRandomN > 0)
      for (std::string_view s : g.members) doll.setVariant(s, 1);
  doll.setShown("Eyebrow", true);
  for (std::string_view s : resetTints) doll.setTint(s, engine::ColorTransform{});
  // Comes after the loop, so the start tint wins even if `resetTints` names the eyebrow.
  doll.setTint("Eyebrow", kEyebrowDefaultTint);
}

void randomItems(Doll& doll, const RandomDraw& draw) {
  for (const SlotGroup& g : slotGroups()) {
    if (g.wholeRandomN == 0) continue;
    doll.randomPick(g.lead(), g.wholeRandomN, draw);
    if (g.lead() == "Eye1") doll.applyEyebrowRule();
  }
}

}  // namespace doll

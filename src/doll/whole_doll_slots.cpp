/*
 * Resets or randomises a doll's slots through two templates, so that DollModel and Doll go through
 * the same steps. Both walk slotGroups() and pass over groups whose wholeRandomN is 0.
 */
#include "doll/whole_doll_slots.h"

namespace doll {
namespace {

template <class Slots>
void clearSlots(Slots& doll, std::span<const std::string_view> resetTints) {
  for (const SlotGroup& g : slotGroups())
    if (g.wholeRandomN > 0)
      for (std::string_view s : g.members) doll.setVariant(s, 1);
  doll.setShown("Eyebrow", true);
  for (std::string_view s : resetTints) doll.setTint(s, engine::ColorTransform{});
  // Set after the loop, so the start tint wins even when `resetTints` names the eyebrow.
  doll.setTint("Eyebrow", kEyebrowDefaultTint);
}

template <class Slots>
void drawItems(Slots& doll, const RandomDraw& draw, const GroupFilter& mayChange) {
  for (const SlotGroup& g : slotGroups()) {
    // The filter is tested for being empty first, since calling an empty std::function throws.
    if (g.wholeRandomN == 0 || (mayChange && !mayChange(g))) continue;
    doll.randomPick(g.lead(), g.wholeRandomN, draw);
    if (g.lead() == "Eye1") doll.applyEyebrowRule();
  }
}

}  // namespace

void clearDoll(DollModel& doll, std::span<const std::string_view> resetTints) {
  clearSlots(doll, resetTints);
}
void clearDoll(Doll& doll, std::span<const std::string_view> resetTints) {
  clearSlots(doll, resetTints);
}
void randomItems(DollModel& doll, const RandomDraw& draw, const GroupFilter& mayChange) {
  drawItems(doll, draw, mayChange);
}
void randomItems(Doll& doll, const RandomDraw& draw, const GroupFilter& mayChange) {
  drawItems(doll, draw, mayChange);
}

}  // namespace doll

#pragma once

#include <cmath>
#include <string_view>

#include "doll/doll_state.h"
#include "doll/slot_groups.h"

// The doll's rules on its slots, written once for whatever holds them: the doll model, and
// the scene's slots (doll.h), which show the same rules where a test or a first look works on
// the scene alone. `Slots` has setVariant, currentVariant and setShown by slot name.
namespace doll::rules {

// Every member of the slot's linked group gets the same n.
template <class Slots>
void setGroupVariant(Slots& slots, std::string_view anyMember, int n) {
  const SlotGroup* g = groupOf(anyMember);
  if (!g) {
    slots.setVariant(anyMember, n);
    return;
  }
  for (auto m : g->members) slots.setVariant(m, n);
}

// One draw for the whole group: k = floor(r * N), set on every member. Returns k.
template <class Slots>
int randomPick(Slots& slots, std::string_view anyMember, int n, const RandomDraw& draw) {
  const double r = draw();
  const int k = static_cast<int>(std::floor(r * n));
  setGroupVariant(slots, anyMember, k);
  return k;
}

// Lead at n: back to 1; otherwise n.
template <class Slots>
void toggle(Slots& slots, std::string_view anyMember, int n) {
  const SlotGroup* g = groupOf(anyMember);
  std::string_view lead = g ? g->lead() : anyMember;
  setGroupVariant(slots, anyMember, slots.currentVariant(lead) == n ? 1 : n);
}

// The eyebrow shows exactly while Eye1 shows 8 or lower.
template <class Slots>
void applyEyebrowRule(Slots& slots) {
  slots.setShown("Eyebrow", eyebrowShownWith(slots.currentVariant("Eye1")));
}

}  // namespace doll::rules

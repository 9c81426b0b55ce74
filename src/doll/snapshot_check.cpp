/*
 * Tests a snapshot against the rules the doll's actions keep and words the first breach as a
 * sentence. The snapshot's slots, the counts and snapshotSlots() are matched by index, so the size
 * check has to come before all others. Ranges of single slots follow, then the rules that tie
 * slots to one another.
 */
#include "doll/snapshot_check.h"

#include <cmath>
#include <cstdio>

namespace doll {
namespace {

// The index is not compared with the size of `slots`, so snapshotFault must have passed its size
// check first. An unknown name reads as hidden here and as variant 0 below.
bool shown(const DollSnapshot& s, std::string_view slot) {
  const int i = snapshotIndex(slot);
  return i >= 0 && s.slots[static_cast<std::size_t>(i)].shown;
}

int variant(const DollSnapshot& s, std::string_view slot) {
  const int i = snapshotIndex(slot);
  return i >= 0 ? s.slots[static_cast<std::size_t>(i)].variant : 0;
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::vector<int> variantCounts(const engine::NodeDef& editorDef) {
  std::vector<int> counts;
  const engine::NodeDef* character = editorDef.child("Character");
  const engine::NodeDef* background = editorDef.child("Background");
  for (std::string_view name : snapshotSlots()) {
    // `Character` is searched first and the first hit wins, the same order as in Doll::slot.
    const engine::NodeDef* d = nullptr;
    for (const engine::NodeDef* c : {character, background})
      if (c && !d) d = c->child(name);
    counts.push_back(d ? d->pageCount : 0);
  }
  return counts;
}

std::string snapshotFault(const DollSnapshot& snap, std::span<const int> counts) {
  const auto names = snapshotSlots();
  if (snap.slots.size() != names.size() || counts.size() != names.size())
    return "it holds " + std::to_string(snap.slots.size()) + " slots, not " +
           std::to_string(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const SlotState& s = snap.slots[i];
    const std::string name(names[i]);
    // A count of 0 means the art lacks the slot, so its variant is not judged. With a count of 11,
    // variants 1 to 11 pass and 0 or 12 fail.
    if (counts[i] > 0 && (s.variant < 1 || s.variant > counts[i]))
      return name + ": variant " + std::to_string(s.variant) + " is out of range (1 to " +
             std::to_string(counts[i]) + ")";
    const auto t = s.tint.toArray();
    // The finite test is needed besides the size test: NaN compares false with everything and
    // would slip past `>`. The message counts tint numbers from 1, and its bounds are written out,
    // so they must follow kMaxTintMagnitude.
    for (std::size_t k = 0; k < t.size(); ++k)
      if (!std::isfinite(t[k]) || std::abs(t[k]) > kMaxTintMagnitude)
        return name + ": tint number " + std::to_string(k + 1) + " (" + number(t[k]) +
               ") is out of range (-1000 to 1000)";
  }
  for (const SlotGroup& g : slotGroups()) {
    const int lead = variant(snap, g.lead());
    // The index test skips `Watermark`, which is in the groups but not in snapshots.
    for (std::string_view m : g.members)
      if (snapshotIndex(m) >= 0 && variant(snap, m) != lead)
        return std::string(m) + ": variant " + std::to_string(variant(snap, m)) + " differs from " +
               std::string(g.lead()) + "'s " + std::to_string(lead) +
               " (they are one linked group)";
  }
  // Eye1 at 8 demands a shown eyebrow, at 9 a hidden one.
  if (shown(snap, "Eyebrow") != (variant(snap, "Eye1") <= 8))
    return std::string("Eyebrow: it must be ") + (variant(snap, "Eye1") <= 8 ? "shown" : "hidden") +
           " while Eye1 shows variant " + std::to_string(variant(snap, "Eye1"));
  constexpr std::string_view hair[] = {"Hairfront1",  "Hairfront2",  "Hairback1", "Hairback2",
                                       "Hairstrand1", "Hairstrand2", "Hairtail1", "Hairtail2"};
  for (std::string_view h : hair)
    if (shown(snap, h) != shown(snap, hair[0]))
      return std::string(h) + ": the hair is shown or hidden as a whole";
  const auto pairs = stackingPairs();
  // Steps over neighbours in the pair table: p = 2 compares Bottomwear1's swap with Bottomwear2's.
  for (std::size_t p = 0; p + 1 < pairs.size() && p + 1 < snap.swapped.size(); p += 2)
    if (snap.swapped[p] != snap.swapped[p + 1])
      return std::string(pairs[p + 1].slot) + ": its stacking goes with " +
             std::string(pairs[p].slot) + "'s";
  for (std::string_view low : {"Background2", "Background2part2"})
    if (!shown(snap, low)) return std::string(low) + ": the backdrop's lower scene is always shown";
  // Background3 is the reference: the other two upper layers must match it, whether shown or
  // hidden.
  const bool upper = shown(snap, "Background3");
  for (std::string_view up : {"Background3part2", "Background4"})
    if (shown(snap, up) != upper)
      return std::string(up) + ": " + (upper ? "hidden" : "shown") +
             " while Background3 is not (the blank backdrop hides the upper layers together)";
  return {};
}

}  // namespace doll

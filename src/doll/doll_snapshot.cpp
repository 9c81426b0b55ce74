/*
 * Copies the doll's slots and stacking into a value and writes such a value back to the scene.
 * capture and restore walk the same two tables, so position alone ties an entry to its slot or
 * pair; a snapshot holds no names. restore settles the slots first, then the eyebrow, then the
 * stacking.
 */
#include "doll/doll_snapshot.h"

#include <algorithm>

namespace doll {
namespace {

const std::vector<std::string_view>& slotNames() {
  // Built once, on the first call; later calls share the same vector, so indices stay stable for
  // the whole run.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const SlotGroup& g : slotGroups())
      for (std::string_view m : g.members)
        if (m != "Watermark") v.push_back(m);
    return v;
  }();
  return names;
}

// Whether the pair's slot and marker stand in the order opposite to the art's.
bool isSwapped(const Doll& doll, const StackingPair& p) {
  const engine::Node* c = doll.character();
  if (!c) return false;
  const int slot = c->indexOf(c->child(p.slot));
  const int marker = c->indexOf(c->child(p.marker));
  if (slot < 0 || marker < 0) return false;
  // Without a definition to compare with, the slot is taken to come before its marker.
  bool slotFirstInArt = true;
  if (const engine::NodeDef* def = c->def()) {
    const auto& defs = def->children;
    auto at = [&](std::string_view n) {
      return std::find_if(defs.begin(), defs.end(), [&](const auto& d) { return d.name == n; });
    };
    slotFirstInArt = at(p.slot) < at(p.marker);
  }
  // Example: the art lists the slot before its marker, and the scene now has the slot at 7 and the
  // marker at 3. 7 < 3 is false, which differs from true, so the pair counts as swapped.
  return (slot < marker) != slotFirstInArt;
}

}  // namespace

std::span<const std::string_view> snapshotSlots() { return slotNames(); }

int snapshotIndex(std::string_view slot) {
  const auto& names = slotNames();
  auto it = std::find(names.begin(), names.end(), slot);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

DollSnapshot capture(const Doll& doll) {
  DollSnapshot s;
  s.slots.reserve(slotNames().size());
  for (std::string_view name : slotNames()) {
    const engine::Node* n = doll.slot(name);
    s.slots.push_back(n ? SlotState{n->page(), n->tint(), n->visible()} : SlotState{0, {}, false});
  }
  const auto pairs = stackingPairs();
  for (std::size_t i = 0; i < pairs.size() && i < s.swapped.size(); ++i)
    s.swapped[i] = isSwapped(doll, pairs[i]);
  return s;
}

void restore(Doll& doll, const DollSnapshot& snap) {
  const auto& names = slotNames();
  // A shorter snapshot leaves the slots past its end as they are.
  const std::size_t count = std::min(names.size(), snap.slots.size());
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Node* n = doll.slot(names[i]);
    if (!n) continue;
    const SlotState& want = snap.slots[i];
    if (n->page() != want.variant) doll.setVariant(names[i], want.variant);
    if (n->visible() != want.shown) doll.setShown(names[i], want.shown);
    if (n->tint() != want.tint) doll.setTint(names[i], want.tint);
  }
  if (const engine::Node* brow = doll.slot("Eyebrow"))
    if (brow->visible() != (doll.currentVariant("Eye1") <= 8)) doll.applyEyebrowRule();
  const auto pairs = stackingPairs();
  // An exchange undoes itself, so a pair that already matches must be skipped: swapping it again
  // would put it wrong.
  for (std::size_t i = 0; i < pairs.size() && i < snap.swapped.size(); ++i)
    if (isSwapped(doll, pairs[i]) != snap.swapped[i])
      doll.stackingSwap(pairs[i].slot, pairs[i].marker);
}

}  // namespace doll

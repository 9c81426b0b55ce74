/*
 * Reads a doll's scene into a DollSnapshot and brings a scene back to one. Slots and stacking
 * pairs are matched by position alone, so capture() and restore() walk snapshotSlots() and
 * stackingPairs() in the same order. isSwapped() serves both directions: capture() stores its
 * answer, restore() compares a fresh one with it.
 */
#include "doll/doll_snapshot.h"

#include <algorithm>

namespace doll {
namespace {

// Whether the pair's slot and marker stand in the order opposite to the art's.
bool isSwapped(const Doll& doll, const StackingPair& p) {
  const engine::Node* c = doll.character();
  if (!c) return false;
  const int slot = c->indexOf(c->child(p.slot));
  const int marker = c->indexOf(c->child(p.marker));
  if (slot < 0 || marker < 0) return false;
  bool slotFirstInArt = true;
  if (const engine::NodeDef* def = c->def()) {
    const auto& defs = def->children;
    auto at = [&](std::string_view n) {
      return std::find_if(defs.begin(), defs.end(), [&](const auto& d) { return d.name == n; });
    };
    slotFirstInArt = at(p.slot) < at(p.marker);
  }
  // With the slot at 2 and the marker at 5 in the art, scene positions 5 and 2 give false != true:
  // swapped.
  return (slot < marker) != slotFirstInArt;
}

}  // namespace

DollSnapshot capture(const Doll& doll) {
  DollSnapshot s;
  s.slots.reserve(snapshotSlots().size());
  for (std::string_view name : snapshotSlots()) {
    const engine::Node* n = doll.slot(name);
    // A slot the scene lacks still gets an entry, which keeps later indexes in step with
    // snapshotSlots().
    s.slots.push_back(n ? SlotState{n->page(), n->tint(), n->visible()} : SlotState{0, {}, false});
  }
  const auto pairs = stackingPairs();
  for (std::size_t i = 0; i < pairs.size() && i < s.swapped.size(); ++i)
    s.swapped[i] = isSwapped(doll, pairs[i]);
  return s;
}

void restore(Doll& doll, const DollSnapshot& snap) {
  const auto names = snapshotSlots();
  const std::size_t count = std::min(names.size(), snap.slots.size());
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Node* n = doll.slot(names[i]);
    if (!n) continue;
    const SlotState& want = snap.slots[i];
    if (n->page() != want.variant) doll.setVariant(names[i], want.variant);
    // Read after the variant call, so the shown flag is compared with what that change left.
    if (n->visible() != want.shown) doll.setShown(names[i], want.shown);
    if (n->tint() != want.tint) doll.setTint(names[i], want.tint);
  }
  if (const engine::Node* brow = doll.slot("Eyebrow"))
    if (brow->visible() != (doll.currentVariant("Eye1") <= 8)) doll.applyEyebrowRule();
  // A swap exchanges the pair, so it runs only where the order differs; on a matching pair it
  // would undo the wanted order.
  const auto pairs = stackingPairs();
  for (std::size_t i = 0; i < pairs.size() && i < snap.swapped.size(); ++i)
    if (isSwapped(doll, pairs[i]) != snap.swapped[i])
      doll.stackingSwap(pairs[i].slot, pairs[i].marker);
}

DollModel::Facts factsOf(const Doll& doll) {
  DollModel::Facts f;
  for (std::string_view name : snapshotSlots()) {
    const engine::Node* n = doll.slot(name);
    f.variantCounts.push_back(n ? n->pageCount() : 0);
  }
  const engine::Node* c = doll.character();
  const auto pairs = stackingPairs();
  for (std::size_t i = 0; i < pairs.size() && i < f.swappable.size(); ++i)
    f.swappable[i] = c && c->child(pairs[i].slot) && c->child(pairs[i].marker);
  f.shown = capture(doll);
  return f;
}

}  // namespace doll

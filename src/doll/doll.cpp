/*
 * Turns slot names into scene nodes and applies page, tint, visibility and stacking changes to
 * them. The name-based operations go through slot(), which looks in `Character` first and then
 * `Background`; the group operations widen one name to its linked members and end in setVariant.
 * applyEyebrowRule reads the page Eye1 shows, so it has to run after Eye1 has changed.
 */
#include "doll/doll.h"

#include <cmath>

namespace doll {

engine::Node* Doll::slot(std::string_view name) const {
  for (engine::Node* container : {character(), background()})
    if (container)
      if (engine::Node* n = container->child(name)) return n;
  return nullptr;
}

void Doll::setVariant(std::string_view name, int n) {
  if (engine::Node* s = slot(name)) s->gotoPage(n);
}

void Doll::setGroupVariant(std::string_view anyMember, int n) {
  const SlotGroup* g = groupOf(anyMember);
  if (!g) {
    setVariant(anyMember, n);
    return;
  }
  for (auto m : g->members) setVariant(m, n);
}

int Doll::currentVariant(std::string_view name) const {
  const engine::Node* s = slot(name);
  return s ? s->page() : 0;
}

// The returned k is the raw draw, before the slot rule: with n 11, r 0.05 gives k 0, which shows
// as variant 1, and r 0.95 gives 10.
int Doll::randomPick(std::string_view anyMember, int n, const RandomDraw& draw) {
  double r = draw();
  int k = static_cast<int>(std::floor(r * n));
  setGroupVariant(anyMember, k);
  return k;
}

void Doll::toggle(std::string_view anyMember, int n) {
  // Only the lead is read, so members that had drifted apart end on one variant again.
  const SlotGroup* g = groupOf(anyMember);
  std::string_view lead = g ? g->lead() : anyMember;
  setGroupVariant(anyMember, currentVariant(lead) == n ? 1 : n);
}

void Doll::setTint(std::string_view name, const engine::ColorTransform& t) {
  if (engine::Node* s = slot(name)) s->setTint(t);
}

engine::ColorTransform Doll::tint(std::string_view name) const {
  const engine::Node* s = slot(name);
  return s ? s->tint() : engine::ColorTransform{};
}

void Doll::setShown(std::string_view name, bool shown) {
  if (engine::Node* s = slot(name)) s->setVisible(shown);
}

bool Doll::isShown(std::string_view name) const {
  const engine::Node* s = slot(name);
  return s && s->visible();
}

void Doll::stackingSwap(std::string_view slotName, std::string_view marker) {
  engine::Node* c = character();
  if (!c) return;
  c->swapChildren(c->child(slotName), c->child(marker));
}

void Doll::applyEyebrowRule() { setShown("Eyebrow", eyebrowShownWith(currentVariant("Eye1"))); }

}  // namespace doll

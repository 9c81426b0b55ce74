/*
 * Carries out doll operations directly on scene nodes: a slot's variant is its node's page, and
 * tint and visibility are the node's own. Single-slot calls go through `slot`, while group
 * changes, random picks, toggles and the eyebrow rule go to the `rules` functions, which
 * `DollModel` calls in the same way.
 */
#include "doll/doll.h"

#include "doll/slot_rules.h"

namespace doll {

engine::Node* Doll::slot(std::string_view name) const {
  // `Character` is searched first, so it wins if both containers hold the name; a missing
  // container is passed over.
  for (engine::Node* container : {character(), background()})
    if (container)
      if (engine::Node* n = container->child(name)) return n;
  return nullptr;
}

void Doll::setVariant(std::string_view name, int n) {
  if (engine::Node* s = slot(name)) s->gotoPage(n);
}

void Doll::setGroupVariant(std::string_view anyMember, int n) {
  rules::setGroupVariant(*this, anyMember, n);
}

int Doll::currentVariant(std::string_view name) const {
  const engine::Node* s = slot(name);
  return s ? s->page() : 0;
}

int Doll::randomPick(std::string_view anyMember, int n, const RandomDraw& draw) {
  return rules::randomPick(*this, anyMember, n, draw);
}

void Doll::toggle(std::string_view anyMember, int n) { rules::toggle(*this, anyMember, n); }

void Doll::setTint(std::string_view name, const engine::ColorTransform& t) {
  if (engine::Node* s = slot(name)) s->setTint(t);
}

engine::ColorTransform Doll::tint(std::string_view name) const {
  const engine::Node* s = slot(name);
  // A missing slot reads as the default transform, the same answer `DollModel::tint` gives.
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

void Doll::applyEyebrowRule() { rules::applyEyebrowRule(*this); }

}  // namespace doll

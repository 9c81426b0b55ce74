/*
 * Turns short page descriptions into click handlers and mark tests. The tile builders go through
 * family and button to hook clicks that change the doll, and register a test with the marks for
 * each tile; the clicks themselves never touch a mark. Handlers and tests hold a pointer to this
 * kit, so it must outlive them and stay in place.
 */
#include "items/page_kit.h"

#include "doll/slot_groups.h"

namespace items {

void PageKit::page(std::string_view page, int colorPage) {
  ctx_.behaviours().onCreate(page, [this, colorPage](engine::Node&) {
    if (engine::Node* panel = ctx_.child("Panels2color")) panel->gotoPage(colorPage);
  });
}

void PageKit::button(std::string_view name, std::function<void()> act) {
  ctx_.onClick(name, engine::HandlerKey(std::string(name) + "Click"),
               [act = std::move(act)](const engine::PointerEvent&) { act(); });
}

void PageKit::family(std::string_view prefix, int count, const std::function<void(int)>& act) {
  // Both act and k are copied into each handler, as it runs long after this loop has ended.
  for (int k = 1; k <= count; ++k)
    button(std::string(prefix) + std::to_string(k), [act, k] { act(k); });
}

void PageKit::pickRandom(std::string_view slot) {
  const doll::SlotGroup* g = doll::groupOf(slot);
  // A slot without a group passes a range of 0.
  doll().randomPick(slot, g ? g->pageRandomN : 0, random());
}

std::function<bool()> PageKit::shows(std::string slot, int variant) const {
  // A hidden layer wears nothing the user can see: its tile is not marked.
  return [this, slot = std::move(slot), variant] {
    // The doll is read at each call, so the test follows later changes.
    doll::DollModel& d = doll();
    return d.isShown(slot) && d.currentVariant(slot) == variant;
  };
}

void PageKit::setTiles(std::string_view page, std::string_view prefix, int count,
                       const std::string& slot, const std::function<void(int)>& after) {
  // The optional step runs after the variant is set, so it sees the new look.
  family(prefix, count, [this, slot, after](int k) {
    doll().setGroupVariant(slot, k);
    if (after) after(k);
  });
  for (int k = 1; k <= count; ++k)
    markWhile(page, std::string(prefix) + std::to_string(k), shows(slot, k));
}

void PageKit::toggleTiles(std::string_view page, std::string_view prefix, int count,
                          const std::string& slot) {
  // Five tiles cover variants 2 to 6; at variant 1 no tile is marked.
  family(prefix, count, [this, slot](int k) { doll().toggle(slot, k + 1); });
  for (int k = 1; k <= count; ++k)
    markWhile(page, std::string(prefix) + std::to_string(k), shows(slot, k + 1));
}

}  // namespace items

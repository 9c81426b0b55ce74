/*
 * Looks over the scene after a monkey event and reports the first broken rule as "rule: what was
 * found". brokenInvariant holds the tip to its rule on every page and goes on to the doll, its
 * panels and its buttons on page 2 alone. Those checks look nodes up by name and pass over a
 * layer, container or button pair that is absent. runMonkey cuts the text at its first colon to
 * get the rule's name, so a new message needs that colon too.
 */
#include "frontend/monkey_invariants.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "doll/doll.h"
#include "doll/doll_snapshot.h"
#include "doll/slot_groups.h"
#include "engine/node.h"
#include "export/save_buttons.h"

namespace frontend {
namespace {

using engine::Node;

// The slots of a group must all show the same page. The first member found sets it: pages 3, 3, 4
// report the third member against a lead of 3.
std::string slotsInRange(Node& root) {
  for (const auto& g : doll::slotGroups()) {
    Node* container =
        root.child(g.container == doll::Container::Character ? "Character" : "Background");
    if (!container) continue;
    int first = -1;
    for (auto m : g.members) {
      const Node* s = container->child(m);
      if (!s) continue;
      // Pages count from 1, so a page equal to pageCount() is still in range. This test comes
      // before `first` is set, which keeps -1 free to mean that no member was seen yet.
      if (s->page() < 1 || s->page() > s->pageCount())
        return "variant-in-range: " + std::string(m) + " shows " + std::to_string(s->page());
      if (first < 0) first = s->page();
      if (s->page() != first)
        return "linked-group: " + std::string(m) + " shows " + std::to_string(s->page()) +
               ", its lead " + std::to_string(first);
    }
  }
  return {};
}

// Whether the eyebrow shows depends on the page of Eye1 alone; without either node there is
// nothing to compare.
std::string eyebrowRule(Node& root) {
  Node* c = root.child("Character");
  if (!c || !c->child("Eye1") || !c->child("Eyebrow")) return {};
  const bool expected = doll::eyebrowShownWith(c->child("Eye1")->page());
  // On a mismatch the eyebrow is in the opposite state to `expected`, so the message names what
  // the scene has: "hidden" where it should be shown.
  if (c->child("Eyebrow")->visible() != expected)
    return "eyebrow-rule: eyes at " + std::to_string(c->child("Eye1")->page()) + ", eyebrow " +
           (expected ? "hidden" : "shown");
  return {};
}

// The hair layers must be all visible or all hidden. The first one found sets the state, and the
// message names the first that differs from it, which need not be the layer that changed.
std::string hairTogether(Node& root) {
  Node* c = root.child("Character");
  if (!c) return {};
  int seen = -1;
  for (const char* h : {"Hairback1", "Hairback2", "Hairfront1", "Hairfront2", "Hairtail1",
                        "Hairtail2", "Hairstrand1", "Hairstrand2"}) {
    const Node* n = c->child(h);
    if (!n) continue;
    if (seen < 0) seen = n->visible();
    if (int(n->visible()) != seen) return std::string("hair-together: ") + h + " alone";
  }
  return {};
}

// Undoing the swaps found must give back the art's stacking order, with both halves of each
// pair in the same state.
std::string stackingPairs(Node& root) {
  Node* c = root.child("Character");
  if (!c || !c->def()) return {};
  std::vector<std::string> now, art;
  for (std::size_t i = 0; i < c->childCount(); ++i) now.push_back(c->childAt(i)->name());
  for (const auto& d : c->def()->children) art.push_back(d.name);
  // Swaps move layers but never change their number, so a different count means one was added or
  // lost.
  if (now.size() != art.size())
    return "stacking: the doll has " + std::to_string(now.size()) + " layers";
  auto at = [](const std::vector<std::string>& v, std::string_view n) {
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i] == n) return static_cast<int>(i);
    return -1;
  };
  auto pairs = doll::stackingPairs();
  // Entries p and p + 1 are the two halves of one swap, hence the step of two.
  for (std::size_t p = 0; p + 1 < pairs.size(); p += 2) {
    bool swapped[2];
    for (int k = 0; k < 2; ++k) {
      const auto& sp = pairs[p + k];
      int slot = at(now, sp.slot), marker = at(now, sp.marker);
      // Swapped means that each sits at the other's place in the art: with the slot at 4 and the
      // marker at 9 there, the slot is now at 9 and the marker at 4.
      swapped[k] = slot == at(art, sp.marker) && marker == at(art, sp.slot);
      // The exchange is made in `now` itself, so later pairs and the final comparison see the
      // order restored so far.
      if (swapped[k]) std::swap(now[slot], now[marker]);
    }
    if (swapped[0] != swapped[1])
      return "stacking: " + std::string(pairs[p].slot) + " swapped alone";
  }
  // What the undone swaps do not explain is still out of place here, such as a slot that moved
  // without its marker.
  if (now != art) return "stacking: layers out of the art's order";
  return {};
}

// Exactly one colour family may show: none is as wrong as two. `present` tells a panel that has no
// containers, which passes, from one whose containers are all hidden.
std::string oneFamily(Node& root) {
  Node* panel = root.child("Panels2color");
  if (!panel) return {};
  int present = 0, visible = 0;
  for (int k = 1; k <= 14; ++k) {
    Node* f = panel->find("Color" + std::to_string(k) + "container");
    if (!f) continue;
    ++present;
    visible += f->visible();
  }
  if (present > 0 && visible != 1)
    return "one-family: " + std::to_string(visible) + " families shown";
  return {};
}

// At zoomstate 2 each save button must be hidden and its disabled look shown; at any other value
// it is the other way round.
std::string saveLooks(Node& root, int zoomstate) {
  const bool zoomed = zoomstate == 2;
  for (const saving::SaveButton& p : saving::kSaveButtons) {
    Node* b = root.find(p.button);
    Node* d = root.find(p.disabled);
    if (!b || !d) continue;
    // Both nodes are tested, since one alone would miss a pair that is shown together or hidden
    // together.
    if (b->visible() == zoomed || d->visible() != zoomed)
      return std::string("save-looks: ") + std::string(p.button) +
             (b->visible() ? " shown" : " hidden") + " at zoomstate " + std::to_string(zoomstate);
  }
  return {};
}

// The history's buttons show their disabled looks exactly at its ends.
std::string historyLooks(Node& root, bool canUndo, bool canRedo) {
  struct Pair {
    const char* button;
    const char* disabled;
    bool enabled;
  };
  // The landscape buttons are nodes of their own, so each flag is checked against two pairs.
  for (Pair p : {Pair{"Undobutton", "Undobuttonfalse", canUndo},
                 Pair{"Redobutton", "Redobuttonfalse", canRedo},
                 Pair{"Undobuttonlandscape", "Undobuttonlandscapefalse", canUndo},
                 Pair{"Redobuttonlandscape", "Redobuttonlandscapefalse", canRedo}}) {
    Node* b = root.find(p.button);
    Node* d = root.find(p.disabled);
    if (!b || !d) continue;
    if (b->visible() != p.enabled || d->visible() == p.enabled)
      return std::string("history-looks: ") + p.button + (b->visible() ? " shown" : " hidden");
  }
  return {};
}

std::string dollOnBackdrop(Node& root) {
  Node* c = root.child("Character");
  Node* b = root.child("Background");
  if (!c || !b) return {};
  auto near = [](double p, double q) {
    // The tolerance grows with the value above 1 and is fixed below it: 0.001 at 1000, 0.000001 at
    // 0.5. Rounding in a large position does not count as a difference.
    return std::abs(p - q) <= 1e-6 * std::max(1.0, std::abs(q));
  };
  if (!near(c->x(), b->x()) || !near(c->y(), b->y()) || !near(c->scaleX(), b->scaleX()) ||
      !near(c->scaleY(), b->scaleY()))
    return "doll-on-backdrop: the doll is not where the backdrop is";
  return {};
}

// The scene is the model's view: it shows exactly the model's value.
std::string sceneShowsModel(Node& root, const doll::DollSnapshot& model) {
  // The doll is read back from the nodes into the model's own type. Slots are compared one by one,
  // so that the message can name the one that differs.
  const doll::DollSnapshot shown = doll::capture(doll::Doll(root));
  const auto names = doll::snapshotSlots();
  for (std::size_t i = 0; i < names.size() && i < model.slots.size(); ++i)
    if (shown.slots[i] != model.slots[i])
      return "scene-shows-model: " + std::string(names[i]) + " differs from the model";
  if (shown.swapped != model.swapped) return "scene-shows-model: a stacking pair differs";
  return {};
}

// A tool's tip shows exactly while the mouse says it does, takes no taps, and lies on the
// screen wherever it fits.
std::string tipRule(const InvariantContext& ctx) {
  const Node* tip = ctx.root->child("toolTip");
  const bool visible = tip && tip->visible();
  // This fails both ways: a tip shown without words, and words without a tip. A missing node
  // counts as hidden.
  if (visible != !ctx.tip.empty())
    return std::string("tip-shown: the tip is ") + (visible ? "shown" : "hidden") +
           ", the mouse says \"" + ctx.tip + "\"";
  if (!visible) return {};
  if (!tip->ignoresTouches()) return "tip-takes-no-taps: the tip takes taps";
  const engine::Rect r = tip->globalPlacement().apply(tip->contentBounds());
  constexpr double kSlack = 1.0;
  // Each direction is judged by itself: a tip too wide for the screen must still fit in height.
  // With the slack, a tip 100 wide on a screen 800 wide may start anywhere from -1 to 701.
  const bool fitsAcross = r.w <= ctx.width, fitsDown = r.h <= ctx.height;
  if ((fitsAcross && (r.x < -kSlack || r.x + r.w > ctx.width + kSlack)) ||
      (fitsDown && (r.y < -kSlack || r.y + r.h > ctx.height + kSlack)))
    return "tip-on-screen: the tip \"" + ctx.tip + "\" reaches off the screen";
  return {};
}

}  // namespace

std::string brokenInvariant(const InvariantContext& ctx) {
  Node* root = ctx.root;
  if (!root) return {};
  if (std::string broken = tipRule(ctx); !broken.empty()) return broken;
  if (root->page() != 2) return {};  // the start screen holds no doll
  // These checks need only the root, so they share one signature and run from a list; those below
  // take more of the context.
  for (auto check : {slotsInRange, eyebrowRule, hairTogether, stackingPairs, oneFamily})
    if (std::string broken = check(*root); !broken.empty()) return broken;
  if (std::string broken = saveLooks(*root, ctx.zoomstate); !broken.empty()) return broken;
  if (std::string broken = historyLooks(*root, ctx.canUndo, ctx.canRedo); !broken.empty())
    return broken;
  if (ctx.model)
    if (std::string broken = sceneShowsModel(*root, *ctx.model); !broken.empty()) return broken;
  // The doll's place is compared with the backdrop's only after an event that ran a relayout.
  if (ctx.justLaidOut)
    if (std::string broken = dollOnBackdrop(*root); !broken.empty()) return broken;
  return {};
}

}  // namespace frontend

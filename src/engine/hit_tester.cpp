#include "engine/hit_tester.h"

#include "engine/node.h"

namespace engine {

namespace {

// Topmost first: later children before earlier ones, each subtree before the picture of the
// node that holds it (children draw over their parent's own picture).
Node* pickIn(Node& node, const Placement& parentToStage, double x, double y) {
  if (!node.visible() || node.ignoresTouches()) return nullptr;
  Placement toStage = node.placement().then(parentToStage);
  for (std::size_t i = node.childCount(); i-- > 0;)
    if (Node* hit = pickIn(*node.childAt(i), toStage, x, y)) return hit;
  if (const auto& pic = node.picture())
    if (toStage.apply(pic->bounds()).contains(x, y)) return &node;
  return nullptr;
}

}  // namespace

Node* BoundsHitTester::pick(Node& root, double x, double y) {
  Placement above = root.parent() ? root.parent()->globalPlacement() : Placement{};
  return pickIn(root, above, x, y);
}

}  // namespace engine

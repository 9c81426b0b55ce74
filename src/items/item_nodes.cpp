/*
 * Builds the list of required nodes on the first call and returns a view of that same list each
 * time.
 */
#include "items/item_nodes.h"

#include <vector>

namespace items {

std::span<const engine::NodeRequirement> itemNodes() {
  // Static because the returned span owns nothing: a vector local to the call would be gone before
  // the caller read it.
  static const std::vector<engine::NodeRequirement> nodes = [] {
    std::vector<engine::NodeRequirement> n = {
        {"Category1Flipper", false, 3}, {"Category2Flipper", false, 3},
        {"Category3Flipper", false, 4}, {"Category5Flipper", false, 2},
        {"GotocolorsGuard"}, {"Panels2color", false, 13}, {"Panels2", false, 6},
    };
    for (const char* page : {"FacePage", "EyesPage", "BodyPage", "HairFrontPage", "HairBackPage",
                             "HairStrandTailPage", "TorsoPage", "BottomwearPage", "CoatPage",
                             "ShoePage", "BonusItemPage", "EffectPage", "BackgroundPage"})
      n.push_back({page});
    return n;
  }();
  return nodes;
}

}  // namespace items

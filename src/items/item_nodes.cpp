#include "items/item_nodes.h"

#include <vector>

namespace items {

std::span<const engine::NodeRequirement> itemNodes() {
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
    const std::pair<const char*, int> families[] = {
        {"Panelsbutton", 6}, {"Panelsbuttonlandscape", 6},
        {"Category1button", 4}, {"Category2button", 4}, {"Category3button", 6},
        {"Category5button", 2},
        {"Nosebutton", 5}, {"Mouthbutton", 11}, {"Extrabutton", 7}, {"Cat1random", 3},
        {"Eyebrowbutton", 10}, {"Eyebutton", 10}, {"Cat11random", 2},
        {"Bodyextrabutton", 5}, {"Bodyextra2button", 5}, {"Bodyextra3button", 5},
        {"Bodyextra4button", 7}, {"Cat111random", 4},
        {"Hairfrontbutton", 9}, {"Hairbackbutton", 9}, {"Hairstrandbutton", 5},
        {"Hairtailbutton", 5}, {"Hairvisibilitybutton", 3}, {"Cat2random", 4},
        {"Torsobutton", 9}, {"Bottomwearbutton", 9}, {"Coatbutton", 9}, {"Shoebutton", 9},
        {"Cat3random", 4}, {"Bonusitembutton", 5}, {"Bonusitem2button", 5},
        {"Bonusitem3button", 5}, {"Cat4random", 3},
        {"Effectbutton", 6}, {"Backgroundbutton", 3}, {"Background2button", 3},
        {"Background3button", 3}, {"Cat5random", 4},
    };
    for (auto [prefix, count] : families)
      for (int k = 1; k <= count; ++k) n.push_back({prefix + std::to_string(k), true});
    for (const char* b : {"Swaptailbutton", "Swaptailbutton2", "Bottomwearswapbutton1",
                          "Bottomwearswapbutton2", "Swapshoebutton1", "Shoeswapbutton2",
                          "Swapglovebutton1", "Swapglovebutton2", "Blankbackgroundbutton"})
      n.push_back({b, true});
    return n;
  }();
  return nodes;
}

}  // namespace items

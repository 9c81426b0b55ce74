/*
 * Hooks up five item pages, which turn the colour panel to pages 7 to 11, entirely from the
 * constructor. Tiles and random buttons go straight through the kit, while the swap buttons share
 * three lambdas, so both buttons of a pair run the same code.
 */
#include "items/clothing_pages.h"

namespace items {

ClothingPages::ClothingPages(PageKit& kit) : kit_(kit) {
  auto bottomwearSwap = [this] {
    swapPair("Bottomwear1", "Bottomwear11", "Bottomwear2", "Bottomwear22");
  };
  auto shoeSwap = [this] { swapPair("Shoe1", "Shoe11", "Shoe2", "Shoe22"); };
  auto gloveSwap = [this] { swapPair("Bonusitem3", "Bonusitem33", "Bonusitem4", "Bonusitem44"); };

  kit_.page("TorsoPage", 7);
  // Here tile k sets variant k, so one tile stands for variant 1; the toggled pages below start at
  // variant 2 and return to 1 on a second tap.
  kit_.setTiles("TorsoPage", "Torsobutton", 9, "Torso1");
  kit_.button("Bottomwearswapbutton1", bottomwearSwap);
  kit_.randomButton("Cat3random1", "Torso1");

  kit_.page("BottomwearPage", 8);
  kit_.setTiles("BottomwearPage", "Bottomwearbutton", 9, "Bottomwear1");
  kit_.button("Bottomwearswapbutton2", bottomwearSwap);
  kit_.button("Swapshoebutton1", shoeSwap);
  // Random picks reach looks that no button offers.
  kit_.randomButton("Cat3random2", "Bottomwear1");

  kit_.page("CoatPage", 9);
  kit_.toggleTiles("CoatPage", "Coatbutton", 9, "Coat1");
  kit_.button("Swapglovebutton1", gloveSwap);
  kit_.randomButton("Cat3random3", "Coat1");

  kit_.page("ShoePage", 10);
  kit_.toggleTiles("ShoePage", "Shoebutton", 9, "Shoe1");
  kit_.button("Shoeswapbutton2", shoeSwap);
  kit_.randomButton("Cat3random4", "Shoe1");

  kit_.page("BonusItemPage", 11);
  // The button families count 1, 2, 3 but drive slots 1, 3 and 5: Bonusitem2button4 toggles
  // variant 5 of Bonusitem3.
  kit_.toggleTiles("BonusItemPage", "Bonusitembutton", 5, "Bonusitem1");
  kit_.toggleTiles("BonusItemPage", "Bonusitem2button", 5, "Bonusitem3");
  kit_.toggleTiles("BonusItemPage", "Bonusitem3button", 5, "Bonusitem5");
  kit_.button("Swapglovebutton2", gloveSwap);
  kit_.randomButton("Cat4random1", "Bonusitem1");
  kit_.randomButton("Cat4random2", "Bonusitem3");
  kit_.randomButton("Cat4random3", "Bonusitem5");
}

// Each slot trades with its own marker, never with the other slot, so the order of the two calls
// follows the arguments only.
void ClothingPages::swapPair(std::string_view slot1, std::string_view marker1,
                             std::string_view slot2, std::string_view marker2) {
  doll::DollModel& d = kit_.doll();
  d.stackingSwap(slot1, marker1);
  d.stackingSwap(slot2, marker2);
}

}  // namespace items

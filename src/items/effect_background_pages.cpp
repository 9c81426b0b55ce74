/*
 * Hooks up the effect page and the background page, and blanks the backdrop by hiding layers. The
 * blank button's mark and its toggle both read Background3, so they agree.
 */
#include "items/effect_background_pages.h"

namespace items {

EffectBackgroundPages::EffectBackgroundPages(PageKit& kit) : kit_(kit) {
  kit_.page("EffectPage", 12);
  kit_.toggleTiles("EffectPage", "Effectbutton", 6, "Effect");
  kit_.randomButton("Cat5random1", "Effect");
  kit_.button("Blankbackgroundbutton", [this] { blankBackgroundToggle(); });
  // Marked while the backdrop is blank.
  kit_.markWhile("EffectPage", "Blankbackgroundbutton",
                 [this] { return !kit_.doll().isShown("Background3"); });

  kit_.page("BackgroundPage", 13);
  kit_.setTiles("BackgroundPage", "Backgroundbutton", 3, "Background2");
  kit_.setTiles("BackgroundPage", "Background2button", 3, "Background3");
  kit_.toggleTiles("BackgroundPage", "Background3button", 3, "Background4");
  kit_.randomButton("Cat5random2", "Background2");
  kit_.randomButton("Cat5random3", "Background3");
  kit_.randomButton("Cat5random4", "Background4");
}

void EffectBackgroundPages::blankBackgroundToggle() {
  doll::DollModel& d = kit_.doll();
  // Read before the loop below changes this layer. True means the backdrop is about to go blank,
  // not that it is blank already.
  const bool blankNow = d.isShown("Background3");
  // The second background is shown in both directions, so it remains when the layers of the loop
  // are hidden.
  d.setShown("Background2", true);
  d.setShown("Background2part2", true);
  for (auto layer : {"Background3", "Background3part2", "Background4"})
    d.setShown(layer, !blankNow);
}

}  // namespace items

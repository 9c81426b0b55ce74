/*
 * Hooks up the three hair pages and holds the two actions they share. Hiding and its marks go by
 * Hairback1 alone, which stands for all eight slots; variants are left as they are, so hair shown
 * again looks as before.
 */
#include "items/hair_pages.h"

namespace items {

HairPages::HairPages(PageKit& kit) : kit_(kit) {
  kit_.page("HairFrontPage", 4);
  kit_.setTiles("HairFrontPage", "Hairfrontbutton", 9, "Hairfront1");
  kit_.button("Hairvisibilitybutton1", [this] { hairVisibilityToggle(); });
  // Each hide button is marked while it hides the hair.
  auto hairHidden = [this] { return !kit_.doll().isShown("Hairback1"); };
  kit_.markWhile("HairFrontPage", "Hairvisibilitybutton1", hairHidden);
  kit_.randomButton("Cat2random1", "Hairfront1");

  kit_.page("HairBackPage", 5);
  // Toggled tiles reach one variant further than their number: button 9 gives variant 10, and a
  // second tap returns to 1.
  kit_.toggleTiles("HairBackPage", "Hairbackbutton", 9, "Hairback1");
  kit_.button("Hairvisibilitybutton2", [this] { hairVisibilityToggle(); });
  kit_.markWhile("HairBackPage", "Hairvisibilitybutton2", hairHidden);
  kit_.button("Swaptailbutton2", [this] { tailSwap(); });
  // Never reaches the tenth back hair, which only its button and the whole-doll pick give.
  kit_.randomButton("Cat2random2", "Hairback1");

  kit_.page("HairStrandTailPage", 6);
  kit_.toggleTiles("HairStrandTailPage", "Hairstrandbutton", 5, "Hairstrand1");
  kit_.toggleTiles("HairStrandTailPage", "Hairtailbutton", 5, "Hairtail1");
  kit_.button("Hairvisibilitybutton3", [this] { hairVisibilityToggle(); });
  kit_.markWhile("HairStrandTailPage", "Hairvisibilitybutton3", hairHidden);
  kit_.button("Swaptailbutton", [this] { tailSwap(); });
  kit_.randomButton("Cat2random3", "Hairstrand1");
  kit_.randomButton("Cat2random4", "Hairtail1");
}

void HairPages::hairVisibilityToggle() {
  doll::DollModel& d = kit_.doll();
  // Decided once, before the loop changes Hairback1, so all slots get the same state. If the back
  // hair is shown while a tail is hidden, the first click hides everything and the second shows
  // everything, that tail included.
  const bool show = !d.isShown("Hairback1");
  for (auto slot : {"Hairback1", "Hairback2", "Hairfront1", "Hairfront2", "Hairtail1", "Hairtail2",
                    "Hairstrand1", "Hairstrand2"})
    d.setShown(slot, show);
}

// Each tail trades with its own marker, so the two tails move together.
void HairPages::tailSwap() {
  doll::DollModel& d = kit_.doll();
  d.stackingSwap("Hairtail1", "Hairtail11");
  d.stackingSwap("Hairtail2", "Hairtail22");
}

}  // namespace items

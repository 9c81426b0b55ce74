#pragma once

#include <cstddef>

namespace app {

// The app's work at the end of every event, in this order (AppContext runs it). Before it,
// the stage has destroyed the nodes the event dropped and, in the window, the house ads have
// followed the banner strip: both are registered with the loop before the app exists.
enum class AfterEvent : std::size_t {
  // The item tiles' and tabs' marks follow the doll and the page shown. Drawing only, and it
  // reads only the model and the pages, so nothing after it depends on where it stands.
  WornMarks,
  // What the event changed on the doll becomes one undo step; the arrows' looks follow. Before
  // the focus: the looks decide which arrow can hold it.
  History,
  // The doll's last step goes to disk (off the loop): after the history, whose steps it keeps.
  Keep,
  // The gallery follows the screen's size while it shows: before the focus, which it moves.
  Gallery,
  // The focus ring follows its button or leaves one that can no longer be tapped: after
  // everything that shows, hides or moves buttons.
  Focus,
  // The colour panel's tab frame and swatch ring follow the target's tint, whoever set it
  // (a swatch, the dice, a whole-doll action, an undo). Drawing only.
  ColorMarks,
  Count
};

}  // namespace app

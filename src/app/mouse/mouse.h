#pragma once

#include <cstdint>
#include <string>

#include "context/app_context.h"

namespace app {

// The mouse as people use it, beyond the left button's taps: the wheel flips the item page
// under the pointer (or the colour panel's families), a right-click on a worn item's tile
// takes it off (a tile that toggles its variant; elsewhere it does nothing), and a tool
// button held under the pointer for a moment shows its name and key in a tip drawn by the app
// (`toolTip`, taking no taps, never part of a picture). Positions are stage pixels.
class Mouse {
 public:
  explicit Mouse(AppContext& ctx);
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

  // Each is one event of its own.
  void moved(double x, double y);
  void left();
  void pressed();
  // `steps` > 0: away from the user (the page before), < 0 towards (the page after).
  void wheel(double x, double y, int steps);
  void secondaryClick(double x, double y);

  // The tip shown now, empty when none (also after a save hid it, keeping it out of the
  // picture).
  const std::string& tip() const;

 private:
  void flipPages(const engine::Node& panel, int by);
  void flipFamilies(int by);
  void showTip(const engine::Node& button, const std::string& text);
  void hideTip();

  AppContext& ctx_;
  std::string hovered_;   // the tool button under the pointer, empty when none
  std::string tipShown_;  // the words of the tip shown
  int hoverCount_ = 0;    // counts hovers, so an older hover's timer shows nothing
};

}  // namespace app

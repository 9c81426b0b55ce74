#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "engine/bitmap.h"

namespace frontend {

// The colour most of a frame's edge shows (0xRRGGBB), sampled along its four sides; black for
// an empty frame.
std::uint32_t edgeColour(const engine::Bitmap& frame);

// Keeps an X window's background at the colour of its last frame's edge. On a resize the X
// server paints the whole window with its background at once, before the app has drawn a frame
// of the new size: so what shows meanwhile is the backdrop's colour, not the old layout cut off
// with a white strip where the window grew. Elsewhere than on X it does nothing.
class WindowBackground {
 public:
  void follow(SDL_Window* window, const engine::Bitmap& frame);

 private:
  bool asked_ = false;  // whether the window was asked if it can take the colour
  bool trueColour_ = false;
  std::optional<std::uint32_t> set_;
};

}  // namespace frontend

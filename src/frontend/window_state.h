#pragma once

#include <SDL.h>

#include <optional>

namespace frontend {

// Whether the window manager shows the window full screen, as the X server says (SDL keeps
// only what it last asked for, and misses a window manager's own change). Nothing where the
// window is not an X window.
std::optional<bool> fullScreenByWindowManager(SDL_Window* window);

}  // namespace frontend

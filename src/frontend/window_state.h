#pragma once

#include <SDL.h>

#include <optional>

namespace frontend {

// Whether the window manager shows the window full screen, as the X server says (SDL keeps
// only what it last asked for, and misses a window manager's own change). Nothing where the
// window is not an X window.
std::optional<bool> fullScreenByWindowManager(SDL_Window* window);

// From now on an X protocol error (a request on a window the server has already let go, as a
// late wake-up racing the window's close) is written to standard error and the app goes on:
// Xlib's own handler ends the process, which would lose a picture still being written.
void survivePassingXErrors();

}  // namespace frontend

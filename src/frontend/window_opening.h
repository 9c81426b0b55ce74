#pragma once

#include <SDL.h>

#include "frontend/app_host.h"
#include "frontend/options.h"

namespace frontend {

// The screen's room for windows (without panels and docks), in window points.
bool usableBounds(SDL_Rect& r);

// The first window fits the screen's room, frame included, with its shape kept (1280 x 800
// on a 1366 x 768 screen would put its title bar off the screen), centred in that room.
// Null when SDL cannot open one.
SDL_Window* openWindow(const Options& options);

// What the built app learns of its window: the display's density, its double click, its
// size in pixels; and answers from other threads (a picture written) wake the wait for input.
void connectToWindow(AppHost& host, SDL_Window* window, const Options& options);

}  // namespace frontend

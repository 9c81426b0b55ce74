/*
 * Opens the SDL window and passes its measurements to the app. The wanted size is fitted to the
 * usable area of display 0 before the window is created; once a host exists, the real window is
 * measured again, because its pixel size can differ from the options.
 */
#include "frontend/window_opening.h"

#include <algorithm>
#include <string>

#include "frontend/install_layout.h"
#include "frontend/window_fit.h"

namespace frontend {
namespace {

int hintOr(const char* hint, int fallback) {
  const char* v = SDL_GetHint(hint);
  // An unset or empty hint gives the fallback; text that is not a number gives 0.
  return v && *v ? SDL_atoi(v) : fallback;
}

}  // namespace

bool usableBounds(SDL_Rect& r) {
  return SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0;
}

SDL_Window* openWindow(const Options& options) {
  WindowSize size{options.width, options.height};
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (SDL_Rect room; usableBounds(room)) {
    size = fitWindow(size, {room.w - kFrameAllowance.w, room.h - kFrameAllowance.h});
    x = room.x + (room.w - size.w) / 2;
    // The frame is centred, not just its contents: the extra height of the allowance over its
    // width pushes the contents down by half that difference, leaving room for the title bar.
    y = room.y + (room.h - size.h + kFrameAllowance.h - kFrameAllowance.w) / 2;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Doll Maker", x, y, size.w, size.h, flags);
  if (!window) return nullptr;
  // The minimum never exceeds the opened size, since SDL would enlarge a smaller window to meet
  // it.
  SDL_SetWindowMinimumSize(window, std::min(kMinimumWindow.w, size.w),
                           std::min(kMinimumWindow.h, size.h));
  if (std::string icon = windowIconFile(); !icon.empty()) {
    if (SDL_Surface* s = SDL_LoadBMP(icon.c_str())) {
      SDL_SetWindowIcon(window, s);
      SDL_FreeSurface(s);
    }
  }
  return window;
}

void connectToWindow(AppHost& host, SDL_Window* window, const Options& options) {
  // A display that scales has more pixels than the window has points.
  int pw = options.width, ph = options.height;
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  // For example, 2560 pixels over 1280 points give 2.0, and the fallback radius of 32 becomes 64
  // pixels.
  const double density = ww > 0 ? static_cast<double>(pw) / ww : 1.0;
  if (ww > 0) host.setDensity(density);
  // A double tap is what the platform counts as a double click (its hints may change it).
  host.stage().setDoubleTap({hintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, 500),
                             hintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, 32) * density});
  if (pw != host.stage().width() || ph != host.stage().height()) host.resizeScreen(pw, ph);
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  // SDL returns this value when no event numbers are left; then no wake-up is installed.
  if (wakeEvent != static_cast<Uint32>(-1))
    host.loop().setWakeUp([wakeEvent] {
      // SDL_PushEvent copies the event and may be called from other threads, so a local one will
      // do.
      SDL_Event e{};
      e.type = wakeEvent;
      SDL_PushEvent(&e);
    });
}

}  // namespace frontend

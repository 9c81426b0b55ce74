#include "frontend/sdl_session.h"

#include <SDL.h>

namespace frontend {

SdlSession::SdlSession() {
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return;
  }
  // The desktop matches the window to its menu entry and icon by this class (X11) or app
  // id (Wayland); a value the user set wins.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", DOLL_APP_ID, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", DOLL_APP_ID, 0);
  // The software path: no OpenGL behind the window surface (a present costs ~1 ms, not 15).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!ok) error = SDL_GetError();
  // Without a display SDL falls back to drivers that show nothing; unless asked for by name,
  // that counts as having no display.
  const char* driver = ok ? SDL_GetCurrentVideoDriver() : nullptr;
  if (ok && driver && !SDL_getenv("SDL_VIDEODRIVER") &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    error = "no display found";
    SDL_Quit();
    ok = false;
  }
}
SdlSession::~SdlSession() {
  if (ok) SDL_Quit();
}

}  // namespace frontend

/*
 * Names letters and digits by their distance from the first of their range, other keys through a
 * switch.
 */
#include "frontend/key_names.h"

namespace frontend {

std::string keyName(SDL_Keycode k) {
  // SDL numbers these keys in order: SDLK_c is 2 past SDLK_a, which gives "c".
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  switch (k) {
    case SDLK_ESCAPE: return "escape";
    // Both Enter keys give one name, so the app cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_SPACE: return "space";
    case SDLK_TAB: return "tab";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_PAGEUP: return "pageup";
    case SDLK_PAGEDOWN: return "pagedown";
    case SDLK_HOME: return "home";
    case SDLK_END: return "end";
    case SDLK_F6: return "f6";
    case SDLK_F11: return "f11";
    case SDLK_BACKSPACE: return "backspace";
    default: return {};
  }
}

}  // namespace frontend

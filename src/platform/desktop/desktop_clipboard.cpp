/*
 * Moves text between C++ strings and SDL's zero-terminated ones, copying both ways.
 */
#include "platform/desktop/desktop_clipboard.h"

#include <SDL.h>

#include <string>

namespace platform {

void DesktopClipboard::setText(std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); }

std::optional<std::string> DesktopClipboard::text() const {
  if (!SDL_HasClipboardText()) return std::nullopt;
  char* t = SDL_GetClipboardText();
  if (!t) return std::nullopt;
  std::string s = t;
  // SDL allocated the buffer for the caller, so it is released once copied.
  SDL_free(t);
  return s;
}

}  // namespace platform

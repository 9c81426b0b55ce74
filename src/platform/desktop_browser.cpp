/*
 * Hands web addresses to SDL to open and logs the ones it turns down or cannot open.
 */
#include "platform/desktop_browser.h"

#include <SDL.h>

namespace platform {

DesktopBrowser::DesktopBrowser(DebugLog& log, std::string_view siteUrl)
    : log_(log), site_(normalizedSiteUrl(siteUrl)) {}

void DesktopBrowser::open(std::string_view url) {
  std::string u(url);
  // Checked before SDL sees it, since SDL_OpenURL would also take other schemes.
  if (!isWebUrl(u)) {
    log_.line("browser: not opening '" + u + "': not an http or https address");
    return;
  }
  if (SDL_OpenURL(u.c_str()) != 0) log_.line("browser: cannot open " + u + ": " + SDL_GetError());
}

}  // namespace platform

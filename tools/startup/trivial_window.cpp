// The yardstick for the app's cold start and its taps: an SDL2 program that opens a window of
// the given size on the same software path as the app, fills it and presents one frame; each
// click released then repaints all of it in another colour and presents it whole.
//   trivial-window [WxH]
#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
  int w = 1280, h = 800;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
    std::fprintf(stderr, "usage: trivial-window [WxH]\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "trivial-window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("trivial", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    std::fprintf(stderr, "trivial-window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x71, 0xC0, 0xEA));
  SDL_UpdateWindowSurface(window);
  Uint8 shade = 0;
  for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
    if (e.type != SDL_MOUSEBUTTONUP) continue;
    shade = static_cast<Uint8>(shade + 37);
    surface = SDL_GetWindowSurface(window);
    if (!surface) break;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, shade, 0xC0, 0xEA));
    SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

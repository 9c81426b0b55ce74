#pragma once

#include <SDL.h>

#include <vector>

#include "engine/bitmap.h"
#include "render/compositor.h"

namespace frontend {

// Puts frames on a window's software surface, copying and presenting only the areas that
// changed since the last present: at 1080 x 1920 a whole present costs about 2 ms, a small
// part's a few hundredths of that.
class FramePresenter {
 public:
  // Presents `damage` of `frame` (all of it when `whole`, or when the window's surface is new:
  // after a resize or a lost surface its old content is gone). Nothing to present: no call.
  void present(SDL_Window* window, const engine::Bitmap& frame,
               const std::vector<render::IntRect>& damage, bool whole);

  // Makes the window's surface and writes each of its pixels once, so that the first present
  // does not wait for the system to map in its pages (about 9 ms at 1080 x 1920). Meant for
  // a thread that would otherwise wait for the first frame; nothing shows until a present.
  static void prepareSurface(SDL_Window* window);

 private:
  SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace frontend

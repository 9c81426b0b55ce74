#include "frontend/frame_presenter.h"

#include <algorithm>
#include <cstring>

namespace frontend {

void FramePresenter::present(SDL_Window* window, const engine::Bitmap& frame,
                             const std::vector<render::IntRect>& damage, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const int w = std::min(surface->w, frame.width), h = std::min(surface->h, frame.height);
  if (surface != surface_ || surface->w != width_ || surface->h != height_) whole = true;
  surface_ = surface;
  width_ = surface->w;
  height_ = surface->h;

  const render::IntRect all{0, 0, w, h};
  std::vector<SDL_Rect> rects;
  if (whole) {
    rects.push_back({0, 0, w, h});
  } else {
    for (const render::IntRect& d : damage) {
      const render::IntRect r = d.intersected(all);
      if (!r.empty()) rects.push_back({r.x, r.y, r.w, r.h});
    }
  }
  if (rects.empty() || w <= 0 || h <= 0) return;

  SDL_LockSurface(surface);
  const int bpp = surface->format->BytesPerPixel;
  // An X surface is XRGB8888: the same bytes as the frame, whose alpha the screen ignores, so
  // rows are copied as they are (SDL's conversion took about twice as long).
  const bool sameBytes = surface->format->format == SDL_PIXELFORMAT_XRGB8888 ||
                         surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  for (const SDL_Rect& r : rects) {
    // The frame is opaque premultiplied ARGB, which is XRGB8888 as far as the screen cares.
    const auto* src = reinterpret_cast<const unsigned char*>(frame.pixels.data()) +
                      (static_cast<std::size_t>(r.y) * frame.width + r.x) * 4;
    auto* dst = static_cast<unsigned char*>(surface->pixels) +
                static_cast<std::size_t>(r.y) * surface->pitch +
                static_cast<std::size_t>(r.x) * bpp;
    if (sameBytes) {
      for (int row = 0; row < r.h; ++row)
        std::memcpy(dst + static_cast<std::size_t>(row) * surface->pitch,
                    src + static_cast<std::size_t>(row) * frame.width * 4,
                    static_cast<std::size_t>(r.w) * 4);
    } else {
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, src, frame.width * 4,
                        surface->format->format, dst, surface->pitch);
    }
  }
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

void FramePresenter::prepareSurface(SDL_Window* window) {
  if (SDL_Surface* surface = SDL_GetWindowSurface(window)) SDL_FillRect(surface, nullptr, 0);
}

}  // namespace frontend

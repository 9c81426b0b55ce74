#include "frontend/frame_presenter.h"

#include <algorithm>
#include <cstring>

#include "engine/worker_pool.h"

namespace frontend {
namespace {

// A whole frame on a new surface (after a resize) writes pages the system has yet to map in:
// bands of rows on several threads map them side by side (1200 x 2040: 6.5 ms on one thread).
constexpr std::size_t kBandBytes = std::size_t{512} * 1024;

void copyRows(const engine::Bitmap& frame, SDL_Surface* surface, const SDL_Rect& r) {
  const int bpp = surface->format->BytesPerPixel;
  // The frame is opaque premultiplied ARGB, which is XRGB8888 as far as the screen cares.
  const auto* src = reinterpret_cast<const unsigned char*>(frame.pixels.data()) +
                    (static_cast<std::size_t>(r.y) * frame.width + r.x) * 4;
  auto* dst = static_cast<unsigned char*>(surface->pixels) +
              static_cast<std::size_t>(r.y) * surface->pitch + static_cast<std::size_t>(r.x) * bpp;
  // An X surface is XRGB8888: the same bytes as the frame, whose alpha the screen ignores, so
  // rows are copied as they are (SDL's conversion took about twice as long).
  if (surface->format->format == SDL_PIXELFORMAT_XRGB8888 ||
      surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    for (int row = 0; row < r.h; ++row)
      std::memcpy(dst + static_cast<std::size_t>(row) * surface->pitch,
                  src + static_cast<std::size_t>(row) * frame.width * 4,
                  static_cast<std::size_t>(r.w) * 4);
  } else {
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, src, frame.width * 4,
                      surface->format->format, dst, surface->pitch);
  }
}

void copyRect(const engine::Bitmap& frame, SDL_Surface* surface, const SDL_Rect& r) {
  const std::size_t rowBytes = static_cast<std::size_t>(std::max(r.w, 1)) * 4;
  const int rowsPerBand = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
  const std::size_t bands = static_cast<std::size_t>((r.h + rowsPerBand - 1) / rowsPerBand);
  if (bands <= 1) return copyRows(frame, surface, r);
  engine::WorkerPool::shared().run(bands, [&](std::size_t i) {
    const int y = r.y + static_cast<int>(i) * rowsPerBand;
    copyRows(frame, surface, {r.x, y, r.w, std::min(rowsPerBand, r.y + r.h - y)});
  });
}

}  // namespace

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
  for (const SDL_Rect& r : rects) copyRect(frame, surface, r);
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

void FramePresenter::prepareSurface(SDL_Window* window) {
  if (SDL_Surface* surface = SDL_GetWindowSurface(window)) SDL_FillRect(surface, nullptr, 0);
}

}  // namespace frontend

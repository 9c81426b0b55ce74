#include "frontend/window_background.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <unordered_map>

namespace frontend {
namespace {

// Enough points along each side for the common colour, few enough to cost nothing per frame.
constexpr int kSamplesPerSide = 64;

bool x11Window(SDL_Window* window, Display*& display, ::Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

// Only a visual whose pixel values are 0xRRGGBB takes the colour as it is (every common one).
bool rgbVisual(Display* display, ::Window xwindow) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, xwindow, &a) || !a.visual) return false;
  return a.visual->red_mask == 0xff0000 && a.visual->green_mask == 0xff00 &&
         a.visual->blue_mask == 0xff;
}

}  // namespace

std::uint32_t edgeColour(const engine::Bitmap& frame) {
  const int w = frame.width, h = frame.height;
  if (w <= 0 || h <= 0 || frame.pixels.size() < static_cast<std::size_t>(w) * h) return 0;
  std::unordered_map<std::uint32_t, int> counts;
  auto count = [&](int x, int y) {
    ++counts[frame.pixels[static_cast<std::size_t>(y) * w + x] & 0xffffffu];
  };
  for (int i = 0; i < kSamplesPerSide; ++i) {
    const int x = static_cast<int>(static_cast<long long>(w - 1) * i / (kSamplesPerSide - 1));
    const int y = static_cast<int>(static_cast<long long>(h - 1) * i / (kSamplesPerSide - 1));
    count(x, 0);
    count(x, h - 1);
    count(0, y);
    count(w - 1, y);
  }
  // The most common; of equals the smallest value, so that a frame gives one answer.
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) {
                            return a.second < b.second ||
                                   (a.second == b.second && a.first > b.first);
                          })
      ->first;
}

void WindowBackground::follow(SDL_Window* window, const engine::Bitmap& frame) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!x11Window(window, display, xwindow)) return;
  if (!asked_) {
    asked_ = true;
    trueColour_ = rgbVisual(display, xwindow);
  }
  if (!trueColour_) return;
  const std::uint32_t colour = edgeColour(frame);
  if (set_ == colour) return;
  set_ = colour;
  // Sent with the frame's present, which flushes the connection.
  XSetWindowBackground(display, xwindow, colour);
}

}  // namespace frontend

#pragma once

#include <SDL.h>

#include <string>

#include "frontend/app_host.h"
#include "frontend/frame_presenter.h"
#include "frontend/window_background.h"

namespace frontend {

// The window's side of the app: SDL's input turned into the app's calls (the stage, the keys,
// the mouse, a dropped picture) and the app's frames presented on the window.
class AppWindow {
 public:
  AppWindow(AppHost& host, SDL_Window* w);

  // Screen pixels are the drawable's pixels; window points are scaled to them.
  void pixelSize(int& w, int& h) const;
  double pointScale() const;
  void syncSize();

  // Draws what changed and presents only that; an exposed window gets all of it. The window's
  // size is read first: a frame of the size before a resize would show cropped, with a strip
  // where it ends, until the resize event comes round. Until the first frame after the next
  // resize, the server paints the window with the colour of this one's edge.
  void present();
  // What the frames queued to draw sharp (a new size, a zoom) starts once it is on the screen
  // and the window's size has stood still a moment: a drag draws only where it stops.
  void releaseWhenSettled();

  void handle(const SDL_Event& e);

  // Whether a window event came since the last call: the window manager may have changed
  // something.
  bool takeWindowChanged();

  bool dirty_ = true;

 private:
  // Once the window manager has framed the first window, its title bar and frame must be on
  // the screen too: the size allowed for them beforehand was a guess.
  void keepFrameOnScreen();
  // The mouse (not a touch that SDL also reports as one): moves, buttons and the wheel.
  void handleMouse(const SDL_Event& e);
  void openDropped(const std::string& file);

  static constexpr Uint64 kSettleMs = 50;
  Uint64 resizedAt_ = 0;
  bool windowChanged_ = false;
  bool framed_ = false;
  AppHost& host_;
  SDL_Window* window_;
  FramePresenter presenter_;
  WindowBackground background_;
};

}  // namespace frontend

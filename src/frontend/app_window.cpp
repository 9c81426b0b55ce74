/*
 * Turns SDL events into calls on the app's stage, keyboard and mouse, and puts the app's frames on
 * the window. Input enters through handle(), which passes mouse events to handleMouse(); drawing
 * goes through present(), which matches the stage to the window before it asks for a frame. Mouse
 * positions arrive in window points and are multiplied by pointScale(), finger positions as
 * fractions multiplied by the stage's size. Both paths meet in syncSize(), whose time stamp makes
 * releaseWhenSettled() hold back sharp drawing while the size still changes.
 */
#include "frontend/app_window.h"

#include <iostream>
#include <utility>

#include "frontend/key_names.h"
#include "frontend/script.h"
#include "frontend/window_fit.h"
#include "frontend/window_opening.h"

namespace frontend {

AppWindow::AppWindow(AppHost& host, SDL_Window* w) : host_(host), window_(w) {}

void AppWindow::pixelSize(int& w, int& h) const { SDL_GetWindowSizeInPixels(window_, &w, &h); }
double AppWindow::pointScale() const {
  int pw, ph, ww, wh;
  pixelSize(pw, ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  // The width's ratio serves both axes: 1600 pixels over 800 points gives 2.0, so a click at point
  // 100 lands on pixel 200. A window of no width counts as 1.0 instead of dividing by zero.
  return ww > 0 ? static_cast<double>(pw) / ww : 1.0;
}

void AppWindow::syncSize() {
  int w, h;
  pixelSize(w, h);
  // An unchanged size must leave resizedAt_ alone, or calling this for every frame would keep
  // restarting the settling time.
  if (w == host_.stage().width() && h == host_.stage().height()) return;
  host_.resizeScreen(w, h);
  resizedAt_ = SDL_GetTicks64();
}

void AppWindow::releaseWhenSettled() {
  // After a resize at 1000 ms, a call at 1030 does nothing and one at 1050 releases. Nothing is
  // scheduled here, so a call that comes too early has to be followed by another.
  if (SDL_GetTicks64() - resizedAt_ >= kSettleMs) host_.renderer().releaseDrawingAhead();
}

void AppWindow::present() {
  syncSize();
  const engine::Bitmap& frame = host_.frame();
  // From the first frame on (drawn on a thread of its own, maybe), a new size shows at once
  // from the rasters held, and sharp once they are drawn again: a drag never waits for them.
  host_.renderer().setQuickResizes(true);
  background_.follow(window_, frame);
  // Taken after frame(), so that the damage includes what drawing this frame changed.
  presenter_.present(window_, frame, host_.renderer().takeDamage(), dirty_);
  releaseWhenSettled();
}

void AppWindow::keepFrameOnScreen() {
  if (framed_) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  // Without a title bar height the frame isn't known yet; framed_ stays false and a later window
  // event tries again.
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 || top <= 0) return;
  framed_ = true;
  SDL_Rect room;
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) ||
      !usableBounds(room))
    return;
  int x, y, w, h;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  const WindowSize fit = fitWindow({w, h}, {room.w - left - right, room.h - top - bottom});
  // x and y are the corner of the contents, so the borders are added outward on each side before
  // comparing with the room.
  const bool inside = x - left >= room.x && y - top >= room.y && x + w + right <= room.x + room.w &&
                      y + h + bottom <= room.y + room.h;
  if (inside && fit == WindowSize{w, h}) return;
  if (!(fit == WindowSize{w, h})) SDL_SetWindowSize(window_, fit.w, fit.h);
  // Centres the window with its frame: in a room 1920 wide from 0, with side borders of 10 and
  // contents of 900, x is 10 + (1900 - 900) / 2 = 510, leaving 500 free on either side.
  SDL_SetWindowPosition(window_, room.x + left + (room.w - left - right - fit.w) / 2,
                        room.y + top + (room.h - top - bottom - fit.h) / 2);
}

void AppWindow::handleMouse(const SDL_Event& e) {
  engine::Stage& stage = host_.stage();
  app::Keyboard& keys = host_.app().keyboard();
  app::Mouse& mouse = host_.app().mouse();
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // A touch also arrives as finger events, which handle() takes; acting on its mouse copy too
      // would count it twice.
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        // Only a mouse that really moved takes the focus ring away.
        if (e.motion.xrel != 0 || e.motion.yrel != 0) keys.pointerInput();
        stage.pointerMove(e.motion.x * pointScale(), e.motion.y * pointScale());
        mouse.moved(e.motion.x * pointScale(), e.motion.y * pointScale());
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_LEFT) {
        keys.pointerInput();
        mouse.pressed();
        stage.pointerDown(e.button.x * pointScale(), e.button.y * pointScale());
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        keys.pointerInput();
        mouse.secondaryClick(e.button.x * pointScale(), e.button.y * pointScale());
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        // A flipped wheel reports the opposite sign, so y = 1 becomes -1 step.
        const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        mouse.wheel(mx * pointScale(), my * pointScale(), steps);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        stage.pointerUp(e.button.x * pointScale(), e.button.y * pointScale());
      break;
    default: break;
  }
}

void AppWindow::handle(const SDL_Event& e) {
  engine::Stage& stage = host_.stage();
  app::Keyboard& keys = host_.app().keyboard();
  app::Mouse& mouse = host_.app().mouse();
  switch (e.type) {
    case SDL_KEYDOWN:
      // Keys that keyName() has no name for are dropped here.
      if (std::string name = keyName(e.key.keysym.sym); !name.empty()) {
        const Uint16 mod = e.key.keysym.mod;
        keys.press({name, (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0});
      }
      break;
    case SDL_WINDOWEVENT:
      windowChanged_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_MOVED)
        keepFrameOnScreen();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        syncSize();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty_ = true;
      // Nothing is hovered once the mouse has left the window.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        stage.pointerMove(-1, -1);
        mouse.left();
      }
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: handleMouse(e); break;
    case SDL_FINGERDOWN:
      keys.pointerInput();
      // Finger positions run from 0 to 1 across the window: 0.5 on a stage 1080 wide is pixel 540,
      // with no pointScale() involved.
      stage.pointerDown(e.tfinger.x * static_cast<double>(stage.width()),
                        e.tfinger.y * static_cast<double>(stage.height()));
      break;
    case SDL_FINGERMOTION:
      stage.pointerMove(e.tfinger.x * static_cast<double>(stage.width()),
                        e.tfinger.y * static_cast<double>(stage.height()));
      break;
    case SDL_TEXTINPUT: keys.type(e.text.text); break;
    case SDL_FINGERUP:
      stage.pointerUp(e.tfinger.x * static_cast<double>(stage.width()),
                      e.tfinger.y * static_cast<double>(stage.height()));
      break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
      if (e.drop.file) {
        // SDL leaves freeing the string to the receiver, so it is copied first and freed for
        // dropped text as well, which is otherwise ignored.
        const std::string dropped = e.drop.file;
        SDL_free(e.drop.file);
        // A picture dropped on the window opens as the doll, one step like `open`.
        if (e.type == SDL_DROPFILE) openDropped(dropped);
      }
      break;
    default: break;
  }
}

bool AppWindow::takeWindowChanged() { return std::exchange(windowChanged_, false); }

void AppWindow::openDropped(const std::string& file) {
  app::DollExchange::Outcome outcome;
  // The lambda fills a local by reference, and the next line reads it: this relies on dispatch()
  // running it before returning.
  host_.loop().dispatch([&] { outcome = host_.app().dollExchange().open(file); });
  std::cout << openLine(file, outcome) << "\n" << std::flush;
}

}  // namespace frontend

// The desktop window: SDL2 input and a software present of the renderer's frames.
#include <SDL.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

#include "frontend/app_host.h"
#include "frontend/frame_presenter.h"
#include "frontend/install_layout.h"
#include "frontend/key_names.h"
#include "frontend/run.h"
#include "frontend/script.h"
#include "frontend/script_reader.h"
#include "frontend/start_times.h"
#include "frontend/window_background.h"
#include "frontend/window_fit.h"
#include "frontend/window_state.h"
#include "memory/idle_memory.h"
#include "platform/text_safety.h"

namespace frontend {
namespace {

struct SdlSession {
  bool ok = false;
  std::string error;
  SdlSession() {
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
      error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return;
    }
    // The desktop matches the window to its menu entry and icon by this class (X11) or app
    // id (Wayland); a value the user set wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", DOLL_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", DOLL_APP_ID, 0);
    // The software path: no OpenGL behind the window surface (a present costs ~1 ms, not 15).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!ok) error = SDL_GetError();
    // Without a display SDL falls back to drivers that show nothing; unless asked for by name,
    // that counts as having no display.
    const char* driver = ok ? SDL_GetCurrentVideoDriver() : nullptr;
    if (ok && driver && !SDL_getenv("SDL_VIDEODRIVER") &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
      error = "no display found";
      SDL_Quit();
      ok = false;
    }
  }
  ~SdlSession() {
    if (ok) SDL_Quit();
  }
};

// How often the loop looks for pictures being made ahead while some are on the way.
constexpr int kDrawnAheadPollMs = 4;
// Nothing due for this long counts as idle.
constexpr int kIdleMs = 50;
// How long a window manager may take to carry out a change of full screen.
constexpr Uint64 kAskMs = 1500;

// The screen's room for windows (without panels and docks), in window points.
bool usableBounds(SDL_Rect& r) {
  return SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0;
}

int hintOr(const char* hint, int fallback) {
  const char* v = SDL_GetHint(hint);
  return v && *v ? SDL_atoi(v) : fallback;
}

class Window {
 public:
  Window(AppHost& host, SDL_Window* w) : host_(host), window_(w) {}

  // Screen pixels are the drawable's pixels; window points are scaled to them.
  void pixelSize(int& w, int& h) const { SDL_GetWindowSizeInPixels(window_, &w, &h); }
  double pointScale() const {
    int pw, ph, ww, wh;
    pixelSize(pw, ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<double>(pw) / ww : 1.0;
  }

  void syncSize() {
    int w, h;
    pixelSize(w, h);
    if (w != host_.stage().width() || h != host_.stage().height()) host_.resizeScreen(w, h);
  }

  // Draws what changed and presents only that; an exposed window gets all of it. The window's
  // size is read first: a frame of the size before a resize would show cropped, with a strip
  // where it ends, until the resize event comes round. Until the first frame after the next
  // resize, the server paints the window with the colour of this one's edge.
  void present() {
    syncSize();
    const engine::Bitmap& frame = host_.frame();
    background_.follow(window_, frame);
    presenter_.present(window_, frame, host_.renderer().takeDamage(), dirty_);
  }

  // Once the window manager has framed the first window, its title bar and frame must be on
  // the screen too: the size allowed for them beforehand was a guess.
  void keepFrameOnScreen() {
    if (framed_) return;
    int top = 0, left = 0, bottom = 0, right = 0;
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
    const bool inside = x - left >= room.x && y - top >= room.y &&
                        x + w + right <= room.x + room.w && y + h + bottom <= room.y + room.h;
    if (inside && fit == WindowSize{w, h}) return;
    if (!(fit == WindowSize{w, h})) SDL_SetWindowSize(window_, fit.w, fit.h);
    SDL_SetWindowPosition(window_, room.x + left + (room.w - left - right - fit.w) / 2,
                          room.y + top + (room.h - top - bottom - fit.h) / 2);
  }

  // The mouse (not a touch that SDL also reports as one): moves, buttons and the wheel.
  void handleMouse(const SDL_Event& e) {
    engine::Stage& stage = host_.stage();
    app::Keyboard& keys = host_.app().keyboard();
    app::Mouse& mouse = host_.app().mouse();
    switch (e.type) {
      case SDL_MOUSEMOTION:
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

  void handle(const SDL_Event& e) {
    engine::Stage& stage = host_.stage();
    app::Keyboard& keys = host_.app().keyboard();
    app::Mouse& mouse = host_.app().mouse();
    switch (e.type) {
      case SDL_KEYDOWN:
        if (std::string name = keyName(e.key.keysym.sym); !name.empty()) {
          const Uint16 mod = e.key.keysym.mod;
          keys.press(
              {name, (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0});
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
        stage.pointerDown(e.tfinger.x * static_cast<double>(stage.width()),
                          e.tfinger.y * static_cast<double>(stage.height()));
        break;
      case SDL_FINGERUP:
        stage.pointerUp(e.tfinger.x * static_cast<double>(stage.width()),
                        e.tfinger.y * static_cast<double>(stage.height()));
        break;
      case SDL_DROPFILE:
      case SDL_DROPTEXT:
        if (e.drop.file) {
          const std::string dropped = e.drop.file;
          SDL_free(e.drop.file);
          // A picture dropped on the window opens as the doll, one step like `open`.
          if (e.type == SDL_DROPFILE) openDropped(dropped);
        }
        break;
      default: break;
    }
  }

  bool dirty_ = true;

  // Whether a window event came since the last call: the window manager may have changed
  // something.
  bool takeWindowChanged() { return std::exchange(windowChanged_, false); }

 private:
  bool windowChanged_ = false;
  void openDropped(const std::string& file) {
    app::DollExchange::Outcome outcome;
    host_.loop().dispatch([&] { outcome = host_.app().dollExchange().open(file); });
    std::cout << openLine(file, outcome) << "\n" << std::flush;
  }

  bool framed_ = false;
  AppHost& host_;
  SDL_Window* window_;
  FramePresenter presenter_;
  WindowBackground background_;
};

// The app is built and its first frame drawn on a thread of its own while SDL opens the
// window: one waits on the art and librsvg, the other mostly on the display server (a cold
// start went from about 240 to 200 ms on a 1080 x 1920 window).
class Builder {
 public:
  Builder(const Options& options, StartTimes& times)
      : thread_([this, &options, &times] { build(options, times); }) {}
  ~Builder() {
    if (thread_.joinable()) thread_.join();
  }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  // The built app; what the building threw is thrown here.
  std::unique_ptr<AppHost> take() {
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(failure_);
    return std::move(built_);
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  void build(const Options& options, StartTimes& times) {
    try {
      auto h = std::make_unique<AppHost>(options, std::make_unique<engine::SteadyClock>());
      times.artLoaded = StartTimes::Clock::now();
      if (options.script)
        h->setLogListener([](const std::string& line) {
          std::cout << "{\"log\":" << jsonString(line) << "}\n" << std::flush;
        });
      h->start();
      times.appBuilt = StartTimes::Clock::now();
      h->frame();
      times.frameDrawn = StartTimes::Clock::now();
      built_ = std::move(h);
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  std::unique_ptr<AppHost> built_;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once the members it fills exist
};

// The first window fits the screen's room, frame included, with its shape kept (1280 x 800
// on a 1366 x 768 screen would put its title bar off the screen), centred in that room.
SDL_Window* openWindow(const Options& options) {
  WindowSize size{options.width, options.height};
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (SDL_Rect room; usableBounds(room)) {
    size = fitWindow(size, {room.w - kFrameAllowance.w, room.h - kFrameAllowance.h});
    x = room.x + (room.w - size.w) / 2;
    y = room.y + (room.h - size.h + kFrameAllowance.h - kFrameAllowance.w) / 2;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Doll Maker", x, y, size.w, size.h, flags);
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window, std::min(kMinimumWindow.w, size.w),
                           std::min(kMinimumWindow.h, size.h));
  if (std::string icon = windowIconFile(); !icon.empty()) {
    if (SDL_Surface* s = SDL_LoadBMP(icon.c_str())) {
      SDL_SetWindowIcon(window, s);
      SDL_FreeSurface(s);
    }
  }
  return window;
}

// What the built app learns of its window: the display's density, its double click, its
// size in pixels; and answers from other threads (a picture written) wake the wait for input.
void connectToWindow(AppHost& host, SDL_Window* window, const Options& options) {
  // A display that scales has more pixels than the window has points.
  int pw = options.width, ph = options.height;
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  const double density = ww > 0 ? static_cast<double>(pw) / ww : 1.0;
  if (ww > 0) host.setDensity(density);
  // A double tap is what the platform counts as a double click (its hints may change it).
  host.stage().setDoubleTap({hintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, 500),
                             hintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, 32) * density});
  if (pw != host.stage().width() || ph != host.stage().height()) host.resizeScreen(pw, ph);
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  if (wakeEvent != static_cast<Uint32>(-1))
    host.loop().setWakeUp([wakeEvent] {
      SDL_Event e{};
      e.type = wakeEvent;
      SDL_PushEvent(&e);
    });
}

bool isFullScreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The window's loop: timers and answers, frames, script steps, then sleep until an input.
class WindowLoop {
 public:
  WindowLoop(AppHost& host, SDL_Window* sdlWindow, const Options& options, StartTimes& times,
             std::unique_ptr<ScriptReader> reader)
      : host_(host),
        sdl_(sdlWindow),
        window_(host, sdlWindow),
        options_(options),
        times_(times),
        runner_(host, std::cout) {
    // The script is read on a thread of its own as it arrives; a command read wakes the wait.
    if (reader)
      feed_ = std::make_unique<ScriptFeed>(std::move(reader),
                                           [&host] { host.loop().postFromAnyThread([] {}); });
    // F11 starts from the window's real state (--fullscreen, or a desktop that opened it so).
    fullScreen_ = isFullScreen(sdl_);
    host_.setFullScreenWanted(fullScreen_);
    if (fullScreen_) askedAt_ = SDL_GetTicks64();
  }
  ~WindowLoop() { feed_.reset(); }  // stops the reading before the wake-up goes

  // The exit code: 2 when the script failed.
  int run() {
    for (;;) {
      host_.loop().runDue();
      // What the keys asked of the window: Ctrl+Q, and F11 or Alt+Return.
      if (host_.quitRequested()) return exitCode_;
      followFullScreen();
      presentIfChanged();
      const Step step = runScript();
      if (step == Step::ended) return exitCode_;
      if (step == Step::stepped) continue;  // show what the commands changed before sleeping
      if (waitAndHandle(sleepMs())) return exitCode_;
    }
  }

 private:
  enum class Step { none, stepped, ended };

  // Full screen as the keys want it, and as the window really is: a window manager may take
  // it out of full screen (or into it) behind the app's back, and the next F11 goes from there.
  void followFullScreen() {
    if (window_.takeWindowChanged() && !asking()) {
      const bool actual = fullScreenByWindowManager(sdl_).value_or(isFullScreen(sdl_));
      if (actual != fullScreen_) {
        fullScreen_ = actual;
        host_.setFullScreenWanted(actual);
        // SDL's own idea follows, so that its next change starts from the truth.
        if (isFullScreen(sdl_) != actual)
          SDL_SetWindowFullscreen(sdl_, actual ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
      }
    }
    if (host_.fullScreenWanted() != fullScreen_) {
      fullScreen_ = host_.fullScreenWanted();
      SDL_SetWindowFullscreen(sdl_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      askedAt_ = SDL_GetTicks64();
    }
  }

  // A change just asked of the window manager: until it shows (or a moment has passed) the
  // window's state is the old one, not a change of the window manager's own.
  bool asking() {
    if (askedAt_ == 0) return false;
    const std::optional<bool> actual = fullScreenByWindowManager(sdl_);
    if (!actual || *actual == fullScreen_ || SDL_GetTicks64() - askedAt_ > kAskMs) askedAt_ = 0;
    return askedAt_ != 0;
  }

  // The title names the file the doll shown was opened from.
  void followTitle() {
    const std::string& name = host_.app().dollExchange().openedName();
    std::string title = name.empty() ? "Doll Maker" : platform::validUtf8(name) + " - Doll Maker";
    if (title == title_) return;
    title_ = std::move(title);
    SDL_SetWindowTitle(sdl_, title_.c_str());
  }

  void presentIfChanged() {
    followTitle();
    // Pictures made ahead on worker threads replace their stand-ins as they arrive.
    if (host_.renderer().collectDrawnAhead()) window_.dirty_ = true;
    if (!window_.dirty_ && !host_.stage().hasChanges()) return;
    host_.stage().clearChanged();
    if (!presented_ && options_.debug) times_.print(StartTimes::Clock::now());
    presented_ = true;
    window_.present();
    window_.dirty_ = false;
    trimmed_ = false;
  }

  // Script commands run between events, in real time, each after the frame before it shows.
  Step runScript() {
    bool stepped = false;
    while (feed_ && host_.clock().nowMs() >= resumeAt_) {
      try {
        auto cmd = feed_->take();
        if (!cmd) {
          if (auto e = feed_->error()) throw *e;
          break;
        }
        if (auto ms = runner_.run(*cmd)) resumeAt_ = host_.clock().nowMs() + *ms;
      } catch (const ScriptError& e) {
        std::cerr << errorLine(e) << "\n";
        exitCode_ = 2;
        return Step::ended;
      }
      stepped = true;
    }
    if (feed_ && feed_->finished() && host_.clock().nowMs() >= resumeAt_) return Step::ended;
    return stepped ? Step::stepped : Step::none;
  }

  // Until the next timer tick or the next script step; -1 for no end: an idle app costs no
  // CPU.
  int sleepMs() const {
    int timeout = -1;
    const std::int64_t now = host_.clock().nowMs();
    if (auto due = host_.loop().nextDueMs())
      timeout = static_cast<int>(std::max<std::int64_t>(0, *due - now));
    // A script's last wait counts too: the app closes when it is over.
    if (feed_ && now < resumeAt_) {
      const int t = static_cast<int>(std::max<std::int64_t>(0, resumeAt_ - now));
      timeout = timeout < 0 ? t : std::min(timeout, t);
    }
    if (host_.renderer().drawingAhead())
      timeout = timeout < 0 ? kDrawnAheadPollMs : std::min(timeout, kDrawnAheadPollMs);
    return timeout;
  }

  // Sleeps, then handles every input waiting; true when the window was closed.
  bool waitAndHandle(int timeout) {
    // Going idle after a frame: what drawing it freed goes back to the system.
    if (!trimmed_ && (timeout < 0 || timeout >= kIdleMs) &&
        !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
      memory::goneIdle(host_.renderer());
      trimmed_ = true;
    }
    SDL_Event e;
    if (!(timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout))) return false;
    bool quit = false;
    do {
      if (e.type == SDL_QUIT)
        quit = true;
      else
        window_.handle(e);
    } while (SDL_PollEvent(&e));
    return quit;
  }

  AppHost& host_;
  SDL_Window* sdl_;
  Window window_;
  const Options& options_;
  StartTimes& times_;
  ScriptRunner runner_;
  std::unique_ptr<ScriptFeed> feed_;
  std::int64_t resumeAt_ = 0;
  int exitCode_ = 0;
  bool fullScreen_ = false;  // as the window was last seen or asked to be
  Uint64 askedAt_ = 0;       // when a change of full screen was asked, 0 once it shows
  bool presented_ = false;
  std::string title_ = "Doll Maker";
  bool trimmed_ = true;  // since the last frame presented
};

}  // namespace

int runWindow(const Options& options) {
  StartTimes times;
  std::unique_ptr<ScriptReader> reader;
  if (options.script) {
    reader = ScriptReader::open(*options.script);
    if (!reader) return 2;
  }
  Builder builder(options, times);

  SdlSession sdl;
  if (!sdl.ok) {
    builder.join();
    std::cerr << "dollmaker: no display to open a window on (" << sdl.error
              << "); run it without one: dollmaker --headless --script FILE\n";
    return 1;
  }
  SDL_Window* sdlWindow = openWindow(options);
  if (!sdlWindow) {
    builder.join();
    std::cerr << "dollmaker: cannot open a window (" << SDL_GetError()
              << "); run it without one: dollmaker --headless --script FILE\n";
    return 1;
  }
  times.windowOpen = StartTimes::Clock::now();
  survivePassingXErrors();  // after SDL's own set-up, which puts in a handler of its own
  // Made now, while the frame is still being drawn.
  FramePresenter::prepareSurface(sdlWindow);
  std::unique_ptr<AppHost> host;
  try {
    host = builder.take();
  } catch (...) {
    SDL_DestroyWindow(sdlWindow);
    throw;
  }
  connectToWindow(*host, sdlWindow, options);
  int exitCode = 0;
  {
    WindowLoop loop(*host, sdlWindow, options, times, std::move(reader));
    exitCode = loop.run();
  }
  // A picture still being written is finished before the app goes, so it is whole on disk.
  host->finishBackgroundWork();
  host->loop().setWakeUp({});
  SDL_DestroyWindow(sdlWindow);
  return exitCode;
}

}  // namespace frontend

// The desktop window: SDL2 input and a software present of the renderer's frames.
#include <SDL.h>

#include <iostream>
#include <string>

#include "frontend/app_host.h"
#include "frontend/run.h"
#include "frontend/script.h"

namespace frontend {
namespace {

struct SdlSession {
  bool ok = false;
  std::string error;
  SdlSession() {
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
      error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return;
    }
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
constexpr int kPreparedPollMs = 4;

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
    if (w != host_.stage().width() || h != host_.stage().height())
      host_.stage().resize(w, h);
  }

  void present() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const engine::Bitmap& frame = host_.frame();
    SDL_LockSurface(surface);
    int w = std::min(surface->w, frame.width), h = std::min(surface->h, frame.height);
    // The frame is opaque premultiplied ARGB, which is XRGB8888 as far as the screen cares.
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(), frame.width * 4,
                      surface->format->format, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
  }

  void handle(const SDL_Event& e) {
    engine::Stage& stage = host_.stage();
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
          syncSize();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          stage.pointerDown(e.button.x * pointScale(), e.button.y * pointScale());
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          stage.pointerUp(e.button.x * pointScale(), e.button.y * pointScale());
        break;
      case SDL_FINGERDOWN:
        stage.pointerDown(e.tfinger.x * stage.width(), e.tfinger.y * stage.height());
        break;
      case SDL_FINGERUP:
        stage.pointerUp(e.tfinger.x * stage.width(), e.tfinger.y * stage.height());
        break;
      default:
        break;
    }
  }

  bool dirty_ = true;

 private:
  AppHost& host_;
  SDL_Window* window_;
};

}  // namespace

int runWindow(const Options& options) {
  std::vector<ScriptCommand> commands;
  if (options.script) {
    auto loaded = loadScript(*options.script);
    if (!loaded) return 2;
    commands = std::move(*loaded);
  }

  SdlSession sdl;
  if (!sdl.ok) {
    std::cerr << "dollmaker: no display to open a window on (" << sdl.error
              << "); run it without one: dollmaker --headless --script FILE\n";
    return 1;
  }
  SDL_Window* sdlWindow =
      SDL_CreateWindow("Dollmaker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdlWindow) {
    std::cerr << "dollmaker: cannot open a window (" << SDL_GetError()
              << "); run it without one: dollmaker --headless --script FILE\n";
    return 1;
  }

  Options o = options;
  int pw = options.width, ph = options.height;
  SDL_GetWindowSizeInPixels(sdlWindow, &pw, &ph);
  o.width = pw;
  o.height = ph;
  AppHost host(o, std::make_unique<engine::SteadyClock>());
  if (options.script)
    host.setLogListener([](const std::string& line) {
      std::cout << "{\"log\":" << jsonString(line) << "}\n" << std::flush;
    });
  host.start();
  Window window(host, sdlWindow);
  ScriptRunner runner(host, std::cout);
  std::size_t next = 0;
  std::int64_t scriptResumeAt = 0;
  int exitCode = 0;

  for (bool quit = false; !quit;) {
    host.loop().runDue();
    // Pictures made ahead on worker threads replace their stand-ins as they arrive.
    if (host.renderer().collectPrepared()) window.dirty_ = true;
    if (window.dirty_ || host.stage().changed()) {
      host.stage().clearChanged();
      window.present();
      window.dirty_ = false;
    }

    // Script commands run between events, in real time, each after the frame before it shows.
    bool stepped = false;
    while (options.script && next < commands.size() && host.clock().nowMs() >= scriptResumeAt) {
      try {
        if (auto ms = runner.run(commands[next])) scriptResumeAt = host.clock().nowMs() + *ms;
      } catch (const ScriptError& e) {
        std::cerr << "script:" << e.line << ": " << e.message << "\n";
        exitCode = 2;
        quit = true;
        break;
      }
      ++next;
      stepped = true;
    }
    if (quit || (options.script && next >= commands.size() && host.clock().nowMs() >= scriptResumeAt))
      break;
    if (stepped) continue;  // show what the commands changed before sleeping

    // Sleep until an input, the next timer tick or the next script step: an idle app costs
    // no CPU.
    int timeout = -1;
    std::int64_t now = host.clock().nowMs();
    if (auto due = host.loop().nextDueMs()) timeout = static_cast<int>(std::max<std::int64_t>(0, *due - now));
    if (options.script && next < commands.size()) {
      int t = static_cast<int>(std::max<std::int64_t>(0, scriptResumeAt - now));
      timeout = timeout < 0 ? t : std::min(timeout, t);
    }
    if (host.renderer().preparing()) timeout = timeout < 0 ? kPreparedPollMs : std::min(timeout, kPreparedPollMs);
    SDL_Event e;
    if (timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout)) {
      do {
        if (e.type == SDL_QUIT) quit = true;
        else window.handle(e);
      } while (SDL_PollEvent(&e));
    }
  }
  SDL_DestroyWindow(sdlWindow);
  return exitCode;
}

}  // namespace frontend

#include "frontend/window_loop.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

#include "frontend/window_state.h"
#include "memory/idle_memory.h"
#include "platform/text_safety.h"

namespace frontend {
namespace {

// How often the loop looks for pictures being made ahead while some are on the way.
constexpr int kDrawnAheadPollMs = 4;
// Nothing due for this long counts as idle.
constexpr int kIdleMs = 50;
// How long a window manager may take to carry out a change of full screen.
constexpr Uint64 kAskMs = 1500;

bool isFullScreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace

WindowLoop::WindowLoop(AppHost& host, SDL_Window* sdlWindow, const Options& options,
                       StartTimes& times, std::unique_ptr<ScriptReader> reader)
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
WindowLoop::~WindowLoop() { feed_.reset(); }  // stops the reading before the wake-up goes

int WindowLoop::run() {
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

void WindowLoop::followFullScreen() {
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

bool WindowLoop::asking() {
  if (askedAt_ == 0) return false;
  const std::optional<bool> actual = fullScreenByWindowManager(sdl_);
  if (!actual || *actual == fullScreen_ || SDL_GetTicks64() - askedAt_ > kAskMs) askedAt_ = 0;
  return askedAt_ != 0;
}

void WindowLoop::followTitle() {
  const std::string& name = host_.app().dollExchange().openedName();
  std::string title = name.empty() ? "Doll Maker" : platform::validUtf8(name) + " - Doll Maker";
  if (title == title_) return;
  title_ = std::move(title);
  SDL_SetWindowTitle(sdl_, title_.c_str());
}

void WindowLoop::presentIfChanged() {
  followTitle();
  // Pictures made ahead on worker threads replace their stand-ins as they arrive.
  if (host_.renderer().collectDrawnAhead()) window_.dirty_ = true;
  if (!window_.dirty_ && !host_.stage().hasChanges()) {
    window_.releaseWhenSettled();  // a frame to come makes its stand-ins before the workers start
    return;
  }
  host_.stage().clearChanged();
  if (!presented_ && options_.debug) times_.print(StartTimes::Clock::now());
  presented_ = true;
  window_.present();
  window_.dirty_ = false;
  trimmed_ = false;
}

WindowLoop::Step WindowLoop::runScript() {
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

int WindowLoop::sleepMs() const {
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

bool WindowLoop::waitAndHandle(int timeout) {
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

}  // namespace frontend

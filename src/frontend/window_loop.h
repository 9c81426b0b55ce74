#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/app_host.h"
#include "frontend/app_window.h"
#include "frontend/options.h"
#include "frontend/script.h"
#include "frontend/script_reader.h"
#include "frontend/start_times.h"

namespace frontend {

// The window's loop: timers and answers, frames, script steps, then sleep until an input.
class WindowLoop {
 public:
  WindowLoop(AppHost& host, SDL_Window* sdlWindow, const Options& options, StartTimes& times,
             std::unique_ptr<ScriptReader> reader);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // The exit code: 2 when the script failed.
  int run();

 private:
  enum class Step { none, stepped, ended };

  // Full screen as the keys want it, and as the window really is: a window manager may take
  // it out of full screen (or into it) behind the app's back, and the next F11 goes from there.
  void followFullScreen();
  // A change just asked of the window manager: until it shows (or a moment has passed) the
  // window's state is the old one, not a change of the window manager's own.
  bool asking();
  // The title names the file the doll shown was opened from.
  void followTitle();
  void presentIfChanged();
  // Script commands run between events, in real time, each after the frame before it shows.
  Step runScript();
  // Until the next timer tick or the next script step; -1 for no end: an idle app costs no
  // CPU.
  int sleepMs() const;
  // Sleeps, then handles every input waiting; true when the window was closed.
  bool waitAndHandle(int timeout);

  AppHost& host_;
  SDL_Window* sdl_;
  AppWindow window_;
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

}  // namespace frontend

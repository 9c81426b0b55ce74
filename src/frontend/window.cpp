// The desktop window from its opening to its closing: the app built beside SDL, then the loop.
#include <SDL.h>

#include <iostream>
#include <memory>
#include <utility>

#include "frontend/app_builder.h"
#include "frontend/frame_presenter.h"
#include "frontend/run.h"
#include "frontend/script_reader.h"
#include "frontend/sdl_session.h"
#include "frontend/start_times.h"
#include "frontend/window_loop.h"
#include "frontend/window_opening.h"
#include "frontend/window_state.h"

namespace frontend {

int runWindow(const Options& options) {
  StartTimes times;
  std::unique_ptr<ScriptReader> reader;
  if (options.script) {
    reader = ScriptReader::open(*options.script);
    if (!reader) return 2;
  }
  AppBuilder builder(options, times);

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

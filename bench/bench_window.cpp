// A tap on a small part to the presented frame, in a real SDL2 window. Needs a display; run
// it under a virtual X server big enough for the 2160 x 3840 window:
//   xvfb-run -a -s "-screen 0 2200x3900x24" build/bench/bench_window
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench_scene.h"
#include "frontend/frame_presenter.h"
#include "memory/memory_settings.h"
#include "render/renderer.h"

namespace {

// As the app's main does: the allocator keeps rasters in mappings of their own.
const bool kMemorySettings = (memory::applyMemorySettings(), true);

struct SdlWindow {
  SDL_Window* window = nullptr;
  SdlWindow(int w, int h) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("bench", 0, 0, w, h, 0);
  }
  ~SdlWindow() {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// range(0): 1 = 1080 x 1920, 2 = 2160 x 3840 (the doll drawn at twice the scale);
// range(1): 1 presents only what changed, 0 the whole window each frame.
void BM_TapToPresent(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const bool partial = state.range(1) == 1;
  const int w = 1080 * k, h = 1920 * k;
  SdlWindow sdl(w, h);
  if (!sdl.window) {
    state.SkipWithError("no window (no display?)");
    return;
  }
  benchscene::Doll doll;
  doll.root->setScale(k);
  engine::Node* part = doll.parts[31];  // Part30, 160 x 220
  const auto a = part->childAt(0)->picture();
  const auto b = doll.variant("Part30b");
  render::Renderer r;
  frontend::FramePresenter presenter;
  engine::Bitmap frame;
  part->childAt(0)->setPicture(b);
  r.draw(*doll.root, w, h, 0xFFFFFFFF, frame);
  part->childAt(0)->setPicture(a);
  r.draw(*doll.root, w, h, 0xFFFFFFFF, frame);
  presenter.present(sdl.window, frame, r.takeDamage(), true);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    part->childAt(0)->setPicture(flip ? b : a);
    r.draw(*doll.root, w, h, 0xFFFFFFFF, frame);
    presenter.present(sdl.window, frame, r.takeDamage(), !partial);
  }
  if (k == 1 && partial) state.counters["goalMs"] = 1;
}
BENCHMARK(BM_TapToPresent)
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->ArgNames({"scale", "partial"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

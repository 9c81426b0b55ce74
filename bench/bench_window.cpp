// Taps to the presented frame in a real SDL2 window: a small part's change on a doll-sized
// scene, the real app's taps as the window's loop takes them, and beside them a trivial window
// repainting all of itself. Needs a display; run it on a virtual X server of its own, big
// enough for the 2160 x 3840 window:
//   tools/bench/window_taps.py --run build-rel/bench/bench_window
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Real clicks timed from outside the process: tools/bench/window_taps.py.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>

#include "bench_scene.h"
#include "editor_app.h"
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

// A tap on the real app as the window's loop takes it: pressed and released at the button's
// place (the hit test finds it), the events due, the frame, and the present of what changed;
// the app idle between taps, as the window goes idle while the user looks. range(0): the tap
// (0 item tile, 1 page flip, 2 Random items, 3 Random colours, 4 undo after an untimed tile);
// range(1): 1 = 1080 x 1920, 2 = 2160 x 3840.
void BM_WindowTap(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0)), k = static_cast<int>(state.range(1));
  const int w = 1080 * k, h = 1920 * k;
  SdlWindow sdl(w, h);
  if (!sdl.window) {
    state.SkipWithError("no window (no display?)");
    return;
  }
  bench::EditorApp e("window", w, h);
  frontend::FramePresenter presenter;
  auto show = [&] {
    const engine::Bitmap& frame = e.host->frame();
    presenter.present(sdl.window, frame, e.host->renderer().takeDamage(), false);
  };
  for (const char* b : {"Randomitembutton", "Randomcolorbutton"}) {
    e.tap(e.locate(b));
    e.tap(e.locate("dontshowagain"));
  }
  e.tap(e.locate("Panelsbutton1"));
  const std::array<bench::EditorApp::Point, 2> tiles{e.locate("Nosebutton2"),
                                                     e.locate("Nosebutton3")};
  e.tap(tiles[0]);
  const std::array<bench::EditorApp::Point, 2> at =
      kind == 0   ? tiles
      : kind == 1 ? std::array{e.locate("Panelsbutton3"), e.locate("Panelsbutton4")}
      : kind == 2 ? std::array{e.locate("Randomitembutton"), e.locate("Randomitembutton")}
      : kind == 3 ? std::array{e.locate("Randomcolorbutton"), e.locate("Randomcolorbutton")}
                  : std::array{e.locate("Undobutton"), e.locate("Undobutton")};
  show();
  int i = 0;
  double made = 0, redrawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (kind == 4) {
      e.tap(tiles[(i + 1) % 2]);
      show();
    }
    e.idle();
    const auto before = e.host->renderer().cache().rasterizations();
    state.ResumeTiming();
    e.tap(at[static_cast<std::size_t>(i++ % 2)]);
    show();
    made += static_cast<double>(e.host->renderer().cache().rasterizations() - before);
    redrawn += static_cast<double>(e.host->renderer().lastRedrawnPixels());
  }
  // Per tap: pictures drawn by librsvg, and pixels composited.
  state.counters["rasterized"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
  state.counters["redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
  constexpr std::array<double, 5> kGoal1080{1.5, 1.5, 4, 3, 2};
  state.counters["goal_ms"] = k == 1 ? kGoal1080[static_cast<std::size_t>(kind)] : 16.7;
}
BENCHMARK(BM_WindowTap)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2}})
    ->ArgNames({"tap", "scale"})
    ->Unit(benchmark::kMillisecond);

// The anchor: a window of the same size that fills all of itself and presents it whole.
void BM_TrivialRepaint(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  SdlWindow sdl(1080 * k, 1920 * k);
  SDL_Surface* surface = sdl.window ? SDL_GetWindowSurface(sdl.window) : nullptr;
  if (!surface) {
    state.SkipWithError("no window (no display?)");
    return;
  }
  Uint8 shade = 0;
  for (auto _ : state) {
    shade = static_cast<Uint8>(shade + 37);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, shade, 0xC0, 0xEA));
    SDL_UpdateWindowSurface(sdl.window);
  }
}
BENCHMARK(BM_TrivialRepaint)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

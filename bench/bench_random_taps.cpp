// Random items and Random colours taken apart: the app's own part of the tap (the changes to
// the doll's slots, layout, history) apart from the frame that shows it, and a Random items
// tap as a user meets it, with new random draws each time. The whole taps, with their goals,
// are in bench_whole_doll. Run:
//   build-rel/bench/bench_random_taps --benchmark_repetitions=7
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor_app.h"
#include "memory/memory_settings.h"
#include "render/raster_cache.h"
#include "render/renderer.h"

namespace {

const bool kMemorySettings = (memory::applyMemorySettings(), true);

// The editor with the whole-doll boxes answered with "do not ask again".
struct Editor : bench::EditorApp {
  Editor() : EditorApp("taps") {
    for (const char* b : {"Randomitembutton", "Randomcolorbutton"}) {
      node(b).click();
      node("dontshowagain").click();
      host->frame();
    }
  }
  void click(const char* name) {
    node(name).click();
    host->loop().runDue();
  }
  void draw() { benchmark::DoNotOptimize(host->frame().pixels.data()); }
};

void queueCycled(Editor& e, int i) { e.run(bench::cycledRandomDraws(i)); }

// Each of the three lists tapped and drawn once, the app going idle after each as it does
// while the user looks.
void warmCycle(Editor& e) {
  for (int i = 0; i < 3; ++i) {
    queueCycled(e, i);
    e.click("Randomitembutton");
    e.draw();
    e.idle();
  }
}

// The app's part of a Random items tap: the doll's slots, layout and history, no frame.
void BM_RandomItemsAppPart(benchmark::State& state) {
  Editor e;
  warmCycle(e);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    queueCycled(e, i++ % 3);
    state.ResumeTiming();
    e.click("Randomitembutton");
    state.PauseTiming();
    e.draw();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RandomItemsAppPart)->Unit(benchmark::kMillisecond)->Iterations(60);

// The frame that shows a Random items tap, after the app's part.
void BM_RandomItemsFramePart(benchmark::State& state) {
  Editor e;
  warmCycle(e);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e.idle();
    queueCycled(e, i++ % 3);
    e.click("Randomitembutton");
    state.ResumeTiming();
    e.draw();
  }
}
BENCHMARK(BM_RandomItemsFramePart)->Unit(benchmark::kMillisecond)->Iterations(60);

// As a user taps it: the app's own random source, new variants most times.
void BM_RandomItemsFresh(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    e.click("Randomitembutton");
    e.draw();
    state.PauseTiming();
    e.idle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RandomItemsFresh)->Unit(benchmark::kMillisecond);

void BM_RandomColorsAppPart(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    e.click("Randomcolorbutton");
    state.PauseTiming();
    e.draw();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RandomColorsAppPart)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_RandomColorsFramePart(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    state.PauseTiming();
    e.click("Randomcolorbutton");
    state.ResumeTiming();
    e.draw();
  }
}
BENCHMARK(BM_RandomColorsFramePart)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();

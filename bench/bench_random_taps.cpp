// Random items and Random colours taken apart: the app's own part of the tap (the changes to
// the doll's slots, layout, history) apart from the frame that shows it, and a Random items
// tap as a user meets it, with new random draws each time. The whole taps, with their goals,
// are in bench_whole_doll. Run:
//   build-rel/bench/bench_random_taps --benchmark_repetitions=7
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/clock.h"
#include "frontend/app_host.h"
#include "frontend/memory_settings.h"
#include "frontend/script.h"
#include "render/raster_cache.h"
#include "render/renderer.h"

namespace {

const bool kMemorySettings = (frontend::applyMemorySettings(), true);

constexpr int kW = 1080, kH = 1920;

std::filesystem::path scratch(const char* what) {
  return std::filesystem::temp_directory_path() /
         ("dollmaker-bench-taps-" + std::to_string(::getpid()) + "-" + what);
}

// The app on the editor screen, its first frame drawn, and the three whole-doll boxes
// answered with "do not ask again".
struct Editor {
  std::unique_ptr<frontend::AppHost> host;

  Editor() {
    frontend::Options o;
    o.width = kW;
    o.height = kH;
    o.headless = true;
    o.seed = 7;
    o.seedGiven = true;
    std::filesystem::remove_all(scratch("data"));
    o.dataDir = scratch("data").string();
    o.picturesDir = scratch("pictures").string();
    o.artFile = DOLL_ART_DIR "/dollmaker.svg";
    host = std::make_unique<frontend::AppHost>(o, std::make_unique<engine::VirtualClock>());
    host->start();
    host->loop().runDue();
    run("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n");
    host->frame();
    for (const char* b : {"Randomitembutton", "Randomcolorbutton"}) {
      node(b).click();
      node("dontshowagain").click();
      host->frame();
    }
  }
  ~Editor() {
    host.reset();
    std::filesystem::remove_all(scratch("data"));
    std::filesystem::remove_all(scratch("pictures"));
  }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;
  void run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    frontend::ScriptRunner runner(*host, out);
    try {
      for (const auto& c : frontend::parseScript(in)) {
        if (auto ms = runner.run(c)) host->loop().advanceBy(*ms);
        host->loop().runDue();
      }
    } catch (const frontend::ScriptError& e) {
      throw std::runtime_error("bench script line " + std::to_string(e.line) + ": " + e.message);
    }
  }
  engine::Node& node(const char* name) { return *host->stage().root().find(name); }
  void click(const char* name) {
    node(name).click();
    host->loop().runDue();
  }
  void draw() { benchmark::DoNotOptimize(host->frame().pixels.data()); }
};

// The three lists bench_whole_doll's warm tap cycles through.
void queueCycled(Editor& e, int i) {
  const char* draws[] = {"0.1", "0.5", "0.9"};
  std::string s = "random";
  for (int k = 0; k < 30; ++k) s += std::string(" ") + draws[(i + k) % 3];
  e.run(s + "\n");
}

// The app's part of a Random items tap: the doll's slots, layout and history, no frame.
void BM_RandomItemsAppPart(benchmark::State& state) {
  Editor e;
  for (int i = 0; i < 3; ++i) {
    queueCycled(e, i);
    e.click("Randomitembutton");
    e.draw();
  }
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
  for (int i = 0; i < 3; ++i) {
    queueCycled(e, i);
    e.click("Randomitembutton");
    e.draw();
  }
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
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

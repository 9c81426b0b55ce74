// Colouring on the real app and art: building the 66 swatch pickers (about 11,400 swatches,
// 10,830 of them never drawn), entering the editor with them, and a swatch tap or a family
// tab switch to the finished frame at 1080x1920 with warm caches. Run:
//   build/bench/bench_color --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Heap use is counted by the global operator new/delete below.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "engine/clock.h"
#include "engine/stage.h"
#include "frontend/app_host.h"
#include "frontend/script.h"
#include "zelwick/utils/qel_colorpicker.h"

#include "counted_heap.h"
#include "memory/memory_settings.h"

using countedheap::gCount;
using countedheap::gLive;
using countedheap::kHeader;

namespace {

// As the app's main does: the allocator keeps rasters in mappings of their own.
const bool kMemorySettings = (memory::applyMemorySettings(), true);

using zelwick::utils::QelColorpicker;

// The pickers as the app builds them: 28 of the families placed in containers on a stage,
// 38 of "AllColors" in no container, every swatch with its handler.
struct Pickers {
  std::vector<std::unique_ptr<QelColorpicker>> all;
  std::size_t swatches = 0;
};

Pickers buildPickers(engine::Node& containers) {
  Pickers p;
  for (int k = 1; k <= 14; ++k)
    for (bool second : {false, true}) {
      auto q = std::make_unique<QelColorpicker>(
          k == 2 ? 7 : 5, "Color" + std::to_string(k) + (second ? "part2colors" : "colors"));
      if (k == 2) q->SetSizesAndMargin(40, 44, 0, 7);
      q->AddColorsFromScheme("Color" + std::to_string(k));
      q->AddButtonEventhandlers(
          {"h", [](const engine::PointerEvent& e) { benchmark::DoNotOptimize(e.currentTarget); }});
      containers.addChild(q->takeNode());
      p.swatches += q->buttons().size();
      p.all.push_back(std::move(q));
    }
  for (int i = 0; i < 38; ++i) {
    auto q = std::make_unique<QelColorpicker>(16, "Hidden" + std::to_string(i));
    q->AddColorsFromScheme("AllColors");
    q->AddButtonEventhandlers(
        {"h", [&p](const engine::PointerEvent& e) { benchmark::DoNotOptimize(e.currentTarget); }});
    p.swatches += q->buttons().size();
    p.all.push_back(std::move(q));
  }
  return p;
}

void BM_Build66Pickers(benchmark::State& state) {
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  std::size_t bytes = 0, swatches = 0, blocks = 0, heap = 0;
  for (auto _ : state) {
    engine::Node& containers = stage.root().addChild(std::make_unique<engine::Node>("Panel"));
    const std::size_t live0 = gLive, count0 = gCount;
    const std::size_t heap0 = mallinfo2().uordblks;
    Pickers p = buildPickers(containers);
    bytes = gLive - live0;
    blocks = gCount - count0;
    // What the C library really holds, less the counting header this file adds to each block.
    heap = mallinfo2().uordblks - heap0 - kHeader * blocks;
    swatches = p.swatches;
    state.PauseTiming();
    p.all.clear();
    stage.root().removeChild(&containers);
    stage.flushRetired();
    state.ResumeTiming();
  }
  state.counters["swatches"] = static_cast<double>(swatches);
  state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["heapMB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
  state.counters["bytesPerSwatch"] = static_cast<double>(bytes) / static_cast<double>(swatches);
  state.counters["allocsPerSwatch"] = static_cast<double>(blocks) / static_cast<double>(swatches);
  state.counters["sizeofNode"] = sizeof(engine::Node);
}
BENCHMARK(BM_Build66Pickers)->Unit(benchmark::kMillisecond);

// A fresh data folder each time: a stored answer would skip the consent menu.
frontend::Options options(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  frontend::Options o;
  o.width = 1080;
  o.height = 1920;
  o.headless = true;
  o.seed = 1;
  o.seedGiven = true;
  o.artFile = DOLL_ART_DIR "/dollmaker.svg";
  o.dataDir = (dir / "data").string();
  o.picturesDir = (dir / "pictures").string();
  return o;
}

void run(frontend::AppHost& host, const std::string& script) {
  std::ostringstream out;
  frontend::ScriptRunner runner(host, out);
  std::istringstream in(script);
  for (const auto& c : frontend::parseScript(in)) {
    try {
      if (auto ms = runner.run(c)) host.loop().advanceBy(*ms);
    } catch (const frontend::ScriptError& e) {
      throw std::runtime_error(c.verb + ": " + e.message);
    }
    host.loop().runDue();
  }
}

const std::filesystem::path kDir = std::filesystem::temp_directory_path() / "dollmaker-bench-color";

// The editor's whole set-up (the doll, the panel's page 1 with its 28 pickers, the 38 hidden
// pickers), from the start button to the set-up's end; the frame is not part of it.
void BM_EnterEditor(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = std::make_unique<frontend::AppHost>(options(kDir),
                                                    std::make_unique<engine::VirtualClock>());
    host->start();
    run(*host, "ads consent required\ntap optOut_Btn");
    state.ResumeTiming();
    run(*host, "tap Firstbutton");
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnterEditor)->Unit(benchmark::kMillisecond);

// The editor at 1080x1920 with the colour panel open and every cache warm.
struct OpenPanel {
  std::unique_ptr<frontend::AppHost> host;
  OpenPanel() {
    host = std::make_unique<frontend::AppHost>(options(kDir),
                                               std::make_unique<engine::VirtualClock>());
    host->start();
    run(*host, "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250");
    host->stage().root().find("Panels2color")->setVisible(true);  // what Gotocolors does
    host->frame();
  }
  std::pair<double, double> centre(const std::string& name) {
    std::ostringstream out;
    frontend::ScriptRunner runner(*host, out);
    runner.run({1, "locate", {name}, name});
    const std::string l = out.str();
    auto num = [&](const char* key) {
      auto p = l.find(key) + std::string(key).size();
      return std::stod(l.substr(p));
    };
    return {num("\"screenX\":"), num("\"screenY\":")};
  }
  void tapAt(std::pair<double, double> p) {
    host->stage().pointerDown(p.first, p.second);
    host->stage().pointerUp(p.first, p.second);
    host->stage().flushRetired();
  }
};

void BM_SwatchTapToFrame(benchmark::State& state) {
  OpenPanel app;
  run(*app.host, "tap Colorbutton4");
  const auto a = app.centre("Color4colors[3]"), b = app.centre("Color4colors[8]");
  app.tapAt(a), app.host->frame(), app.tapAt(b), app.host->frame();  // both tints cached
  bool flip = false;
  std::int64_t pixels = 0;
  for (auto _ : state) {
    app.tapAt((flip = !flip) ? a : b);
    benchmark::DoNotOptimize(app.host->frame().pixels.data());
    pixels = app.host->renderer().lastRedrawnPixels();
  }
  state.counters["redrawnPixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_SwatchTapToFrame)->Unit(benchmark::kMillisecond);

void BM_FamilyTabToFrame(benchmark::State& state) {
  OpenPanel app;
  const auto a = app.centre("Colorbutton3"), b = app.centre("Colorbutton9");
  app.tapAt(a), app.host->frame(), app.tapAt(b), app.host->frame();
  bool flip = false;
  std::int64_t pixels = 0;
  for (auto _ : state) {
    app.tapAt((flip = !flip) ? a : b);
    benchmark::DoNotOptimize(app.host->frame().pixels.data());
    pixels = app.host->renderer().lastRedrawnPixels();
  }
  state.counters["redrawnPixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_FamilyTabToFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

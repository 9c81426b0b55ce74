// Start-up costs in process, on the shipped art at 1080 x 1920. Run:
//   build/bench/bench_startup --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Each iteration starts from nothing: the art is loaded and every raster made afresh (the
// system's font set-up happens once per process, so exec-to-frame is tools/startup's job).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "frontend/app_host.h"
#include "frontend/script.h"
#include "memory/memory_settings.h"
#include "render/raster_cache.h"

namespace {

// As the app's main does: the allocator keeps rasters in mappings of their own.
const bool kMemorySettings = (memory::applyMemorySettings(), true);

constexpr int kW = 1080, kH = 1920;

frontend::Options options(const std::string& dataDir) {
  frontend::Options o;
  o.width = kW;
  o.height = kH;
  o.headless = true;
  o.ads = frontend::AdsMode::Scripted;
  o.dataDir = dataDir;
  o.artFile = DOLL_ART_DIR "/dollmaker.svg";
  if (const char* art = std::getenv("DOLL_BENCH_ART")) o.artFile = art;
  return o;
}

void runScript(frontend::AppHost& host, const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  frontend::ScriptRunner runner(host, out);
  for (const auto& c : frontend::parseScript(in)) {
    if (auto ms = runner.run(c)) host.loop().advanceBy(*ms);
    host.loop().runDue();
  }
}

// A data folder where the user opted out before: the start button enters the editor at once.
std::string optedOutDataDir() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() / "bench_startup_data").string();
    std::filesystem::remove_all(d);
    frontend::AppHost host(options(d), std::make_unique<engine::VirtualClock>());
    host.start();
    runScript(host, "ads consent required\ntap optOut_Btn\n");
    return d;
  }();
  return dir;
}

void BM_LoadArt(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(art::ArtLibrary::load(options("").artFile));
}
BENCHMARK(BM_LoadArt)->Unit(benchmark::kMillisecond);

// The window's first frame: the art loaded, the app started, the start screen drawn.
void BM_StartScreenFirstFrame(benchmark::State& state) {
  const std::string data = optedOutDataDir();
  double mb = 0;
  for (auto _ : state) {
    frontend::AppHost host(options(data), std::make_unique<engine::VirtualClock>());
    host.start();
    host.loop().runDue();
    benchmark::DoNotOptimize(host.frame().pixels.data());
    mb = static_cast<double>(host.renderer().cache().rasterBytes() +
                             host.renderer().cache().tintedBytes()) /
         1e6;
  }
  state.counters["cacheMB"] = mb;
}
BENCHMARK(BM_StartScreenFirstFrame)->Unit(benchmark::kMillisecond);

// Headless, from nothing to the editor's frame after its first relayout, through a tap on the
// start button (the tap draws the start screen it hits).
void BM_HeadlessStartToEditor(benchmark::State& state) {
  const std::string data = optedOutDataDir();
  double mb = 0;
  for (auto _ : state) {
    frontend::AppHost host(options(data), std::make_unique<engine::VirtualClock>());
    host.start();
    runScript(host, "tap Firstbutton\nwait 250\n");
    benchmark::DoNotOptimize(host.frame().pixels.data());
    mb = static_cast<double>(host.renderer().cache().rasterBytes() +
                             host.renderer().cache().tintedBytes()) /
         1e6;
  }
  state.counters["goalMs"] = 150;
  state.counters["cacheMB"] = mb;
}
BENCHMARK(BM_HeadlessStartToEditor)->Unit(benchmark::kMillisecond);

// The editor on the shipped art recomposited whole from warm caches, presenting excluded.
// Arg: the screen, 1 = 1080 x 1920, 2 = 2160 x 3840 (goal: 10 ms).
void BM_EditorFullRecomposite(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  frontend::Options o = options(optedOutDataDir());
  o.width = kW * k;
  o.height = kH * k;
  frontend::AppHost host(o, std::make_unique<engine::VirtualClock>());
  host.start();
  runScript(host, "tap Firstbutton\nwait 250\n");
  host.frame();
  const render::RasterCache& cache = host.renderer().cache();
  const auto made = cache.rasterizations();
  for (auto _ : state) {
    host.renderer().invalidate();
    benchmark::DoNotOptimize(host.frame().pixels.data());
  }
  if (k == 2) state.counters["goalMs"] = 10;
  state.counters["cacheMB"] = static_cast<double>(cache.rasterBytes() + cache.tintedBytes()) / 1e6;
  state.counters["newRasters"] = static_cast<double>(cache.rasterizations() - made);
}
BENCHMARK(BM_EditorFullRecomposite)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The slots of a container: its paged nodes that no other paged node holds (a page change
// drops only what lies inside the slot).
void collectSlots(engine::Node& n, std::vector<engine::Node*>& out) {
  for (std::size_t i = 0; i < n.childCount(); ++i) {
    engine::Node& c = *n.childAt(i);
    if (c.pageCount() > 1)
      out.push_back(&c);
    else
      collectSlots(c, out);
  }
}

// Peak memory of a long run at 1080 x 1920: the editor, then thousands of random variant and
// tint changes of the doll's and the backdrop's slots, each drawn, with a zoom in and out
// (the doll and backdrop at twice their scale) every 500 changes. Goal: peak RSS <= 100 MB.
// Arg 0: only entering the editor and one zoom in and out.
// Run it on its own (--benchmark_filter=LongRandomRun): the peak is the process's.
void BM_LongRandomRun(benchmark::State& state) {
  std::size_t cacheBytes = 0, mostBytes = 0;
  for (auto _ : state) {
    frontend::AppHost host(options(optedOutDataDir()), std::make_unique<engine::VirtualClock>());
    host.start();
    runScript(host, "tap Firstbutton\nwait 250\n");
    host.frame();
    engine::Node* character = host.stage().root().find("Character");
    engine::Node* background = host.stage().root().find("Background");
    if (!character || !background) {
      state.SkipWithError("the art has no Character or Background");
      return;
    }
    std::vector<engine::Node*> slots;
    collectSlots(*character, slots);
    collectSlots(*background, slots);
    std::mt19937 rng(7);
    engine::Node* banner = host.stage().root().find("Banneradspace");
    // As the app zooms: both scaled by k, the backdrop centred across the screen below the
    // banner space, the doll on it.
    auto zoom = [&](double k) {
      for (engine::Node* n : {character, background}) n->setScale(n->scaleY() * k);
      background->setPosition((host.stage().width() - background->width()) / 2,
                              banner ? banner->height() : 0);
      character->setPosition(background->x(), background->y());
      host.frame();
      const render::RasterCache& c = host.renderer().cache();
      mostBytes = std::max(mostBytes, c.rasterBytes() + c.tintedBytes());
    };
    zoom(2);
    zoom(0.5);
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
      if (i % 500 == 499) {
        zoom(2);
        zoom(0.5);
      }
      engine::Node* slot = slots[rng() % slots.size()];
      if (rng() % 2) {
        slot->gotoPage(1 + static_cast<int>(rng() % static_cast<unsigned>(slot->pageCount())));
        host.stage().flushRetired();
      } else {
        auto c = [&] { return static_cast<double>(rng() % 256) / 255; };
        slot->setTint({c(), c(), c(), 1, 0, 0, 0, 0});
      }
      host.frame();
    }
    cacheBytes = host.renderer().cache().rasterBytes() + host.renderer().cache().tintedBytes();
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peakRssMB"] = static_cast<double>(ru.ru_maxrss) / 1024;
  state.counters["goalMB"] = 100;
  state.counters["cacheMB"] = static_cast<double>(cacheBytes) / 1e6;
  state.counters["zoomedCacheMB"] = static_cast<double>(mostBytes) / 1e6;
}
BENCHMARK(BM_LongRandomRun)->Arg(0)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

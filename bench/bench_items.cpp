// The item pages at 1080x1920 on the real app and art, headless: a tap on an item button to
// the finished frame, a page change, and entering a page whose thumbnails were never drawn.
// Run:
//   build/bench/bench_items --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "frontend/app_host.h"
#include "memory/memory_settings.h"
#include "render/raster_cache.h"

namespace {

// As the app's main does: the allocator keeps rasters in mappings of their own.
const bool kMemorySettings = (memory::applyMemorySettings(), true);

class App {
 public:
  App() {
    frontend::Options o;
    o.width = 1080;
    o.height = 1920;
    o.headless = true;
    o.artFile = std::string(DOLL_ART_DIR) + "/dollmaker.svg";
    dir_ =
        std::filesystem::temp_directory_path() / ("dollmaker-bench-" + std::to_string(::getpid()));
    o.dataDir = dir_.string();
    o.picturesDir = (dir_ / "pictures").string();
    host_ = std::make_unique<frontend::AppHost>(o, std::make_unique<engine::VirtualClock>());
    host_->start();
    host_->loop().runDue();
    host_->scriptConsent(true);
    host_->loop().runDue();
    tap("optOut_Btn");
    tap("Firstbutton");
    host_->loop().advanceBy(250);
    frame();
  }
  ~App() {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Press and release at the centre of the node, through the hit test, as a finger would.
  void tap(const char* name) {
    engine::Node* n = host_->stage().root().find(name);
    if (!n) throw std::runtime_error(std::string("no node ") + name);
    const engine::Rect r = n->globalPlacement().apply(n->contentBounds());
    const double x = r.x + r.w / 2, y = r.y + r.h / 2;
    host_->stage().pointerDown(x, y);
    host_->stage().pointerUp(x, y);
    host_->loop().runDue();
  }
  const engine::Bitmap& frame() { return host_->frame(); }
  render::RasterCache& cache() { return host_->renderer().cache(); }
  bool shows(const char* node) { return host_->stage().root().find(node) != nullptr; }
  std::int64_t redrawn() { return host_->renderer().lastRedrawnPixels(); }
  int variant(const char* slot) { return host_->app().context().doll().currentVariant(slot); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<frontend::AppHost> host_;
};

App& app() {
  static App a;
  return a;
}

// Two nose tiles in turn: each tap changes the doll and moves the mark.
void BM_TapItemToFrame(benchmark::State& state) {
  App& a = app();
  a.tap("Panelsbutton1");
  a.frame();
  const char* tiles[] = {"Nosebutton2", "Nosebutton3"};
  for (const char* t : tiles) a.tap(t), a.frame();  // warm both looks
  if (a.variant("Nose") != 3) state.SkipWithError("the taps do not reach the nose tiles");
  int i = 0;
  for (auto _ : state) {
    a.tap(tiles[i++ & 1]);
    benchmark::DoNotOptimize(a.frame().pixels.data());
  }
  state.counters["pixels_redrawn"] = static_cast<double>(a.redrawn());
}
BENCHMARK(BM_TapItemToFrame)->Unit(benchmark::kMillisecond);

// Category 3 and category 4 in turn: the old page dropped, the new one created and set up,
// the colour panel turned, the frame drawn.
void BM_PageChange(benchmark::State& state) {
  App& a = app();
  const char* tabs[] = {"Panelsbutton3", "Panelsbutton4"};
  for (const char* t : tabs) a.tap(t), a.frame();
  if (!a.shows("BonusItemPage")) state.SkipWithError("the taps do not reach the tabs");
  int i = 0;
  for (auto _ : state) {
    a.tap(tabs[i++ & 1]);
    benchmark::DoNotOptimize(a.frame().pixels.data());
  }
  state.counters["pixels_redrawn"] = static_cast<double>(a.redrawn());
  state.counters["goal_ms"] = 1;
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

// The bonus page after every raster was dropped and the rest of the screen drawn again: its
// thumbnails are rasterized in the timed part.
void BM_EnterPageColdThumbnails(benchmark::State& state) {
  App& a = app();
  std::uint64_t rasterized = 0;
  for (auto _ : state) {
    state.PauseTiming();
    a.tap("Panelsbutton3");
    a.cache().clear();
    a.frame();
    const std::uint64_t before = a.cache().rasterizations();
    state.ResumeTiming();
    a.tap("Panelsbutton4");
    benchmark::DoNotOptimize(a.frame().pixels.data());
    rasterized = a.cache().rasterizations() - before;
  }
  state.counters["pictures_rasterized"] = static_cast<double>(rasterized);
}
BENCHMARK(BM_EnterPageColdThumbnails)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

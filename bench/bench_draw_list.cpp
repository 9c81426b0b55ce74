// What a frame costs when little or nothing changed, on the real app and art at 1080x1920,
// headless: a hit test on a frame that stands (as the window does it: the frame brought up to
// date first, then the pixel test), the same headless (no frame), and a frame drawn after a
// change that draws nothing new (a hidden node hidden again).
// Run:
//   build/bench/bench_draw_list --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "frontend/app_host.h"
#include "frontend/memory_settings.h"
#include "render/pixel_hit_tester.h"
#include "render/renderer.h"

namespace {

const bool kMemorySettings = (frontend::applyMemorySettings(), true);

class App {
 public:
  App() {
    frontend::Options o;
    o.width = 1080;
    o.height = 1920;
    o.headless = true;
    o.artFile = std::string(DOLL_ART_DIR) + "/dollmaker.svg";
    dir_ = std::filesystem::temp_directory_path() /
           ("dollmaker-bench-list-" + std::to_string(::getpid()));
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
    tap("Panelsbutton1");
    host_->frame();
  }
  ~App() {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  void tap(const char* name) {
    const auto [x, y] = centre(name);
    host_->stage().pointerDown(x, y);
    host_->stage().pointerUp(x, y);
    host_->loop().runDue();
  }
  std::pair<double, double> centre(const char* name) {
    engine::Node* n = host_->stage().root().find(name);
    if (!n) throw std::runtime_error(std::string("no node ") + name);
    const engine::Rect r = n->globalPlacement().apply(n->contentBounds());
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  frontend::AppHost& host() { return *host_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<frontend::AppHost> host_;
};

App& app() {
  static App a;
  return a;
}

// As the window's hit test after a frame: the pixels under the point are read from its rasters.
void BM_HitTestUnchangedFrame(benchmark::State& state) {
  App& a = app();
  frontend::AppHost& h = a.host();
  render::PixelHitTester tester(h.renderer());
  const auto [x, y] = a.centre("Nosebutton2");
  h.frame();
  engine::Node* first = tester.pick(h.stage().root(), x, y);
  if (!first) state.SkipWithError("nothing under the tile");
  for (auto _ : state) benchmark::DoNotOptimize(tester.pick(h.stage().root(), x, y));
  state.counters["pixels_redrawn"] = static_cast<double>(h.renderer().lastRedrawnPixels());
  const auto& items = h.renderer().listFor(h.stage().root(), true).items();
  std::size_t shown = 0, pictures = 0;
  for (const auto& item : items) {
    shown += item.shows && item.picture;
    pictures += item.picture != nullptr;
  }
  state.counters["nodes"] = static_cast<double>(items.size());
  state.counters["pictures"] = static_cast<double>(pictures);
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_HitTestUnchangedFrame)->Unit(benchmark::kMicrosecond);

// Headless: no frame, only what lies under the point.
void BM_HitTestHeadless(benchmark::State& state) {
  App& a = app();
  frontend::AppHost& h = a.host();
  const auto [x, y] = a.centre("Nosebutton2");
  for (auto _ : state) benchmark::DoNotOptimize(h.stage().pick(x, y));
}
BENCHMARK(BM_HitTestHeadless)->Unit(benchmark::kMicrosecond);

// A change that leaves the pixels as they are: the frame is drawn, nothing is composited.
void BM_FrameNothingNew(benchmark::State& state) {
  App& a = app();
  frontend::AppHost& h = a.host();
  engine::Node* n = h.stage().root().find("Nosebutton2");
  if (!n) state.SkipWithError("no tile");
  h.frame();
  for (auto _ : state) {
    n->setX(n->x());
    benchmark::DoNotOptimize(h.frame().pixels.data());
  }
  state.counters["pixels_redrawn"] = static_cast<double>(h.renderer().lastRedrawnPixels());
}
BENCHMARK(BM_FrameNothingNew)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

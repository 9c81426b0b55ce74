// Undo and redo, the history's memory and keys, on the real app and art at 1080x1920, each from
// the event to the finished frame, warm. Run:
//   build/bench/bench_history --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// The *Step benchmarks report a step's tap, its undo and its redo side by side (tap_ms, undo_ms,
// redo_ms); BM_CtrlZ and BM_ReturnOnTile a key beside the tap it stands for; BM_HistoryHeap what
// 1,000 steps hold.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/history/history.h"
#include "app/keys/key_combo.h"
#include "app/keys/tap_targets.h"
#include "counted_heap.h"
#include "doll/doll_snapshot.h"
#include "editor_app.h"
#include "engine/clock.h"
#include "frontend/app_host.h"

namespace {

constexpr int kW = 1080, kH = 1920;
constexpr const char* kDataDir = "/tmp/dollmaker-bench-history-data";

struct Editor {
  std::unique_ptr<frontend::AppHost> host;

  Editor() {
    frontend::Options o;
    o.width = kW;
    o.height = kH;
    o.headless = true;
    o.seed = 7;
    o.seedGiven = true;
    std::filesystem::remove_all(kDataDir);
    o.dataDir = kDataDir;
    o.picturesDir = "/tmp/dollmaker-bench-history-pictures";
    o.artFile = DOLL_ART_DIR "/dollmaker.svg";
    host = std::make_unique<frontend::AppHost>(o, std::make_unique<engine::VirtualClock>());
    host->quietLog();
    host->start();
    host->loop().runDue();
    run("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n");
    // The whole-doll actions act at once from here on.
    run("tap Randomitembutton\ntap dontshowagain\ntap Randomcolorbutton\ntap dontshowagain\n");
    host->frame();
  }
  void run(const std::string& script) { bench::runScript(*host, script); }
  engine::Node& node(const char* name) {
    engine::Node* n = app::findByScriptName(host->stage().root(), name);
    if (!n) throw std::runtime_error(std::string("no node ") + name);
    return *n;
  }
  void draw() { benchmark::DoNotOptimize(host->frame().pixels.data()); }
  // A finger's tap on the button (the real hit test), then the frame that shows it.
  void tapAndDraw(const char* name) {
    if (!app::tapLikeAFinger(host->stage(), node(name)))
      throw std::runtime_error(std::string("no tap reaches ") + name);
    host->loop().runDue();
    draw();
  }
  void keyAndDraw(const char* combo) {
    host->app().keyboard().press(*app::parseKeyCombo(combo));
    host->loop().runDue();
    draw();
  }
};

// Warm draws for Random items: three lists, each drawn once before timing.
struct Draws {
  int i = 0;
  void queue(Editor& e) {
    const char* values[] = {"0.1", "0.5", "0.9"};
    std::string s = "random";
    for (int k = 0; k < 30; ++k) s += std::string(" ") + values[(i + k) % 3];
    ++i;
    e.run(s + "\n");
  }
};

// A step, its undo and its redo, timed in the same iteration so that each pair is compared
// under the same load: the tap goes from state X to Y, the undo from Y back to X, the redo from
// X to Y again (then, untimed, an undo back to X for the next round). Each of the three flips
// the redo button's look once, so all three draw the same kind of frame. Reported in ms per
// iteration: tap_ms, undo_ms, redo_ms.
using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The caller makes one step first, so that the undo button stays enabled throughout.
template <class Step>
void stepUndoRedo(benchmark::State& state, Editor& e, Step step) {
  for (int k = 0; k < 3; ++k) {  // warm: every picture of both states drawn once
    step();
    e.tapAndDraw("Undobutton");
    e.tapAndDraw("Redobutton");
    e.tapAndDraw("Undobutton");
  }
  double tap = 0, undo = 0, redo = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    step();
    const auto t1 = Clock::now();
    e.tapAndDraw("Undobutton");
    const auto t2 = Clock::now();
    e.tapAndDraw("Redobutton");
    const auto t3 = Clock::now();
    tap += ms(t1 - t0), undo += ms(t2 - t1), redo += ms(t3 - t2);
    state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
    e.tapAndDraw("Undobutton");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tap_ms"] = tap / n;
  state.counters["undo_ms"] = undo / n;
  state.counters["redo_ms"] = redo / n;
}

void BM_TileStep(benchmark::State& state) {
  Editor e;
  e.tapAndDraw("Nosebutton5");
  stepUndoRedo(state, e, [&] { e.tapAndDraw("Nosebutton3"); });
}
BENCHMARK(BM_TileStep)->Unit(benchmark::kMillisecond)->UseManualTime();

// A swatch of the colour panel on the mouth (the face page's first target).
void BM_SwatchStep(benchmark::State& state) {
  Editor e;
  e.tapAndDraw("Nosebutton5");
  e.tapAndDraw("Gotocolors");
  e.tapAndDraw("Colorbutton4");
  stepUndoRedo(state, e, [&] { e.tapAndDraw("Color4colors[3]"); });
}
BENCHMARK(BM_SwatchStep)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same draws every time: Random items goes to the same doll and back.
void BM_RandomItemsStep(benchmark::State& state) {
  Editor e;
  std::string draws = "random";
  for (int k = 0; k < 30; ++k) draws += k % 2 ? " 0.9" : " 0.45";
  e.tapAndDraw("Nosebutton5");
  stepUndoRedo(state, e, [&] {
    e.run(draws + "\n");
    e.tapAndDraw("Randomitembutton");
  });
}
BENCHMARK(BM_RandomItemsStep)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RandomColorsStep(benchmark::State& state) {
  Editor e;
  std::string draws = "random";
  for (int k = 0; k < 38; ++k) draws += k % 2 ? " 0.3" : " 0.7";
  e.tapAndDraw("Nosebutton5");
  stepUndoRedo(state, e, [&] {
    e.run(draws + "\n");
    e.tapAndDraw("Randomcolorbutton");
  });
}
BENCHMARK(BM_RandomColorsStep)->Unit(benchmark::kMillisecond)->UseManualTime();

// The three steps of tileSteps(), the second one current: undo and redo between the first and
// the second state keep both buttons enabled.
void tileSteps(Editor& e) {
  e.tapAndDraw("Nosebutton3");
  e.tapAndDraw("Nosebutton4");
  e.tapAndDraw("Nosebutton5");
  e.tapAndDraw("Undobutton");
}

// Ctrl+Z stands for a tap on the undo button: both timed in one iteration, as above.
void BM_CtrlZ(benchmark::State& state) {
  Editor e;
  tileSteps(e);
  double button = 0, key = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    e.tapAndDraw("Undobutton");
    const auto t1 = Clock::now();
    e.tapAndDraw("Redobutton");
    const auto t2 = Clock::now();
    e.keyAndDraw("ctrl+z");
    const auto t3 = Clock::now();
    e.tapAndDraw("Redobutton");
    button += ms(t1 - t0), key += ms(t3 - t2);
    state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["button_ms"] = button / n;
  state.counters["key_ms"] = key / n;
}
BENCHMARK(BM_CtrlZ)->Unit(benchmark::kMillisecond)->UseManualTime();

// Return on a focused tile stands for a tap on it: the tap and the key timed in one iteration,
// both going from Nose 3 to Nose 4 (an untimed undo between).
void BM_ReturnOnTile(benchmark::State& state) {
  Editor e;
  e.tapAndDraw("Nosebutton5");
  e.tapAndDraw("Nosebutton3");
  for (int k = 0; k < 200 && e.host->app().keyboard().focus() != "Nosebutton4"; ++k)
    e.keyAndDraw("tab");
  if (e.host->app().keyboard().focus() != "Nosebutton4")
    throw std::runtime_error("Tab never reached Nosebutton4");
  double tap = 0, key = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    e.tapAndDraw("Nosebutton4");
    const auto t1 = Clock::now();
    e.keyAndDraw("ctrl+z");
    const auto t2 = Clock::now();
    e.keyAndDraw("return");
    const auto t3 = Clock::now();
    e.keyAndDraw("ctrl+z");
    tap += ms(t1 - t0), key += ms(t3 - t2);
    state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tap_ms"] = tap / n;
  state.counters["key_ms"] = key / n;
}
BENCHMARK(BM_ReturnOnTile)->Unit(benchmark::kMillisecond)->UseManualTime();

// One Tab: the next reachable button found and the ring drawn round it.
void BM_Tab(benchmark::State& state) {
  Editor e;
  for (int k = 0; k < 40; ++k) e.keyAndDraw("tab");
  for (auto _ : state) e.keyAndDraw("tab");
}
BENCHMARK(BM_Tab)->Unit(benchmark::kMillisecond);

// The whole doll read from the scene into a snapshot (done once, as the model takes it up).
void BM_CaptureSnapshot(benchmark::State& state) {
  Editor e;
  const doll::Doll d(e.host->app().node());
  for (auto _ : state) benchmark::DoNotOptimize(doll::capture(d));
}
BENCHMARK(BM_CaptureSnapshot)->Unit(benchmark::kMicrosecond);

// A restore onto a doll that differs in one slot, through the model to the scene.
void BM_RestoreOneSlot(benchmark::State& state) {
  Editor e;
  doll::DollModel& d = e.host->app().context().doll();
  doll::DollSnapshot a = doll::capture(d), b = a;
  b.slots[doll::snapshotIndex("Nose")].variant = 3;
  bool odd = false;
  for (auto _ : state) doll::restore(d, (odd = !odd) ? b : a);
}
BENCHMARK(BM_RestoreOneSlot)->Unit(benchmark::kMicrosecond);

// What the history holds: 1,000 steps of the heaviest kinds, Random items and Random colours in
// turn, made on the real doll. Counted in bytes asked of the heap (bytes) and with the
// allocator's 16 bytes per block (bytes_with_blocks).
void BM_HistoryHeap(benchmark::State& state) {
  Editor e;
  Draws d;
  std::vector<doll::DollSnapshot> states;
  states.push_back(doll::capture(e.host->app().context().doll()));
  for (int k = 0; k < 1000; ++k) {
    if (k % 2 == 0) d.queue(e);
    e.node(k % 2 ? "Randomcolorbutton" : "Randomitembutton").click();
    states.push_back(doll::capture(e.host->app().context().doll()));
  }
  std::size_t bytes = 0, blocks = 0;
  for (auto _ : state) {
    const std::size_t live0 = countedheap::gLive, count0 = countedheap::gCount;
    auto h = std::make_unique<app::History>();
    h->reset(states.front());
    for (std::size_t i = 1; i < states.size(); ++i) h->record(states[i]);
    bytes = countedheap::gLive - live0;
    blocks = countedheap::gCount - count0;
    benchmark::DoNotOptimize(h.get());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_with_blocks"] = static_cast<double>(bytes + 16 * blocks);
  state.counters["steps"] = 1000;
}
BENCHMARK(BM_HistoryHeap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Whole-doll actions and the zoom on the real app and art at 1080x1920, each from the event
// to the finished frame, with its goal (`goal_ms`). The anchor they are held against is a full
// re-render of the same frame (BM_FullRerender). Run:
//   build/bench/bench_whole_doll --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "art/svg_picture.h"
#include "editor_app.h"
#include "memory/memory_settings.h"
#include "render/draw_list.h"
#include "render/picture_kinds.h"
#include "render/raster_cache.h"
#include "render/renderer.h"

namespace {

// As the app's main does: the allocator keeps rasters in mappings of their own.
const bool kMemorySettings = (memory::applyMemorySettings(), true);

void goal(benchmark::State& state, double ms) { state.counters["goal_ms"] = ms; }

struct Editor : bench::EditorApp {
  explicit Editor(int scale = 1) : EditorApp("doll", 1080 * scale, 1920 * scale) {}
  // A click on the button, then the frame that shows it.
  void clickAndDraw(const char* name) {
    node(name).click();
    host->loop().runDue();
    benchmark::DoNotOptimize(host->frame().pixels.data());
  }
};

// The box answered once with "do not ask again", so each press acts at once.
void actAtOnce(Editor& e, const char* button) {
  e.node(button).click();
  e.node("dontshowagain").click();
  e.host->frame();
}

void BM_Clear(benchmark::State& state) {
  Editor e;
  actAtOnce(e, "Clearbutton");
  actAtOnce(e, "Randomitembutton");
  for (auto _ : state) {
    state.PauseTiming();
    e.node("Randomitembutton").click();  // something to clear
    e.host->frame();
    state.ResumeTiming();
    e.clickAndDraw("Clearbutton");
  }
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

// As a user taps it: through the hit test at the button's place, the app's own random source
// drawing a new doll each time, the app idle between taps as a window goes idle while the user
// looks. Argument: 1 = 1080x1920, 2 = 2160x3840.
// Taps a whole-doll button again and again (its box answered once for the run), idle between.
void tapAgainAndAgain(benchmark::State& state, const char* button, double goal1080) {
  Editor e(static_cast<int>(state.range(0)));
  actAtOnce(e, button);
  const auto at = e.locate(button);
  for (auto _ : state) {
    state.PauseTiming();
    e.idle();
    state.ResumeTiming();
    e.tap(at);
    benchmark::DoNotOptimize(e.host->frame().pixels.data());
  }
  goal(state, state.range(0) == 1 ? goal1080 : 16.7);
}

void BM_RandomItems(benchmark::State& state) { tapAgainAndAgain(state, "Randomitembutton", 4); }
BENCHMARK(BM_RandomItems)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Cold: every drawn variant is rasterized for the first time in the timed frame.
void BM_RandomItemsCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<Editor>();
    actAtOnce(*e, "Clearbutton");
    e->node("Randomitembutton").click();
    std::string s = "random";
    for (int k = 0; k < 30; ++k) s += " 0.99";  // every row's last number: variants not yet shown
    e->run(s + "\n");
    state.ResumeTiming();
    e->clickAndDraw("areyousureboxyes");
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RandomItemsCold)->Unit(benchmark::kMillisecond)->Iterations(5);

// Through the hit test, idle between taps. Argument: 1 = 1080x1920, 2 = 2160x3840.
void BM_RandomColors(benchmark::State& state) { tapAgainAndAgain(state, "Randomcolorbutton", 3); }
BENCHMARK(BM_RandomColors)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Zoom tap to the first frame, and to the crisp one. Each iteration starts from a normal-size
// doll whose zoomed rasters are not made yet.
void BM_ZoomFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<Editor>();
    state.ResumeTiming();
    e->clickAndDraw("zoombutton");
    state.PauseTiming();
    e.reset();  // its workers finish what they started, untimed
    state.ResumeTiming();
  }
  goal(state, 16);
}
BENCHMARK(BM_ZoomFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ZoomCrispFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<Editor>();
    state.ResumeTiming();
    e->clickAndDraw("zoombutton");
    e->host->finishDrawingAhead();
    benchmark::DoNotOptimize(e->host->frame().pixels.data());
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  goal(state, 120);
}
BENCHMARK(BM_ZoomCrispFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Zoom on a tinted doll (Random colours first), to the sharp frame. Argument: 1 = 1080x1920,
// 2 = 2160x3840.
void BM_ZoomTintedSharpFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  double first = 0, ahead = 0, last = 0;
  const int k = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<Editor>(k);
    actAtOnce(*e, "Randomcolorbutton");
    e->idle();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    e->clickAndDraw("zoombutton");
    const auto t1 = Clock::now();
    e->host->finishDrawingAhead();
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(e->host->frame().pixels.data());
    const auto t3 = Clock::now();
    state.PauseTiming();
    first += ms(t1 - t0);
    ahead += ms(t2 - t1);
    last += ms(t3 - t2);
    e.reset();
    state.ResumeTiming();
  }
  // Where the time goes: the first frame (stand-ins), the wait for the sharp rasters, the
  // sharp frame itself.
  using benchmark::Counter;
  state.counters["first_ms"] = Counter(first, Counter::kAvgIterations);
  state.counters["ahead_ms"] = Counter(ahead, Counter::kAvgIterations);
  state.counters["sharp_frame_ms"] = Counter(last, Counter::kAvgIterations);
  goal(state, k == 1 ? 120 : 40);
}
BENCHMARK(BM_ZoomTintedSharpFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// Zoomed in and out again, warm: both scales' rasters are made.
void BM_ZoomWarm(benchmark::State& state) {
  Editor e;
  e.clickAndDraw("zoombutton");
  e.host->finishDrawingAhead();
  e.clickAndDraw("zoombutton");
  for (auto _ : state) e.clickAndDraw("zoombutton");
}
BENCHMARK(BM_ZoomWarm)->Unit(benchmark::kMillisecond);

// The anchor: the editor's frame drawn by a renderer that holds nothing yet, so every picture
// that shows is drawn by librsvg again (side by side, as a first frame is) and composited.
// Argument 1: the doll zoomed in, the zoom's anchor.
void BM_FullRerender(benchmark::State& state) {
  Editor e;
  if (state.range(0)) {
    e.clickAndDraw("zoombutton");
    e.host->finishDrawingAhead();
    e.host->frame();
  }
  engine::Stage& stage = e.host->stage();
  engine::Bitmap target;
  for (auto _ : state) {
    auto fresh = std::make_unique<render::Renderer>();
    fresh->draw(stage.root(), stage.width(), stage.height(), 0xFF000000u | stage.backgroundColor(),
                target);
    benchmark::DoNotOptimize(target.pixels.data());
    state.PauseTiming();
    fresh.reset();  // its rasters freed untimed
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FullRerender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The plain anchor: what the editor shows drawn by librsvg one picture after the other on one
// thread, each at its scale and cut to the screen, nothing kept: what a tap would cost a
// renderer with no cache, no threads and no list. Argument: 1 = 1080x1920, 2 = 2160x3840.
void BM_PlainLibrsvgRender(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  bench::EditorApp e("plain", 1080 * k, 1920 * k);
  engine::Stage& stage = e.host->stage();
  render::DrawList list;
  list.update(stage.root());
  double pixels = 0;
  for (auto _ : state) {
    pixels = 0;
    for (std::uint32_t i : list.shown()) {
      const render::DrawItem& item = list.items()[i];
      const art::SvgPicture* svg = render::vectorPicture(item.picture);
      if (!svg) continue;
      const double sx = item.placement.scaleX, sy = item.placement.scaleY;
      const art::SvgPicture::PixelRect all = svg->extent(sx, sy);
      const int x0 = std::max(all.x, -item.originX), y0 = std::max(all.y, -item.originY);
      const int x1 = std::min(all.x + all.w, stage.width() - item.originX);
      const int y1 = std::min(all.y + all.h, stage.height() - item.originY);
      if (x1 <= x0 || y1 <= y0) continue;
      const art::SvgPicture::Raster r = svg->rasterize(sx, sy, {x0, y0, x1 - x0, y1 - y0});
      pixels += static_cast<double>(r.bitmap.pixels.size());
      benchmark::DoNotOptimize(r.bitmap.pixels.data());
    }
  }
  state.counters["pixels"] = pixels;
}
BENCHMARK(BM_PlainLibrsvgRender)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Frame costs of the renderer on a doll-sized scene. Run:
//   build/bench/bench_render --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "art/svg_picture.h"
#include "bench_scene.h"
#include "memory/memory_settings.h"
#include "platform/desktop/desktop_png_encoder.h"
#include "render/color_transform_apply.h"
#include "render/raster_cache.h"
#include "render/renderer.h"

namespace {

// As the app's main does: the allocator keeps rasters in mappings of their own.
const bool kMemorySettings = (memory::applyMemorySettings(), true);

constexpr int kW = 1080, kH = 1920;

// (1) Everything recomposited from warm caches: the cost of a frame after a resize-free full
// invalidation, and the upper bound of any frame. Arg 1: 1080 x 1920; arg 2: 2160 x 3840, the
// doll at twice the scale (goal: 10 ms, presenting excluded).
void BM_FullFrame(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  benchscene::Doll doll;
  doll.root->setScale(k);
  render::Renderer r;
  engine::Bitmap frame;
  r.draw(*doll.root, kW * k, kH * k, 0xFFFFFFFF, frame);
  for (auto _ : state) {
    r.invalidate();
    r.draw(*doll.root, kW * k, kH * k, 0xFFFFFFFF, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.counters["layers"] = static_cast<double>(doll.parts.size());
  state.counters["rasterMB"] =
      static_cast<double>(r.cache().rasterBytes() + r.cache().tintedBytes()) / 1e6;
  if (k == 2) state.counters["goalMs"] = 10;
}
BENCHMARK(BM_FullFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// (2) A tap that shows another variant of one part (warm): only the part's area recomposites.
void BM_OneLayerChanged(benchmark::State& state) {
  benchscene::Doll doll;
  engine::Node* part = doll.parts[static_cast<std::size_t>(state.range(0))];
  const auto a = part->childAt(0)->picture();
  const auto b = doll.variant(state.range(0) == 8 ? "Part07b" : "Part30b");
  render::Renderer r;
  engine::Bitmap frame;
  part->childAt(0)->setPicture(b);
  r.drawAheadNow(*doll.root);
  part->childAt(0)->setPicture(a);
  r.draw(*doll.root, kW, kH, 0xFFFFFFFF, frame);
  bool flip = false;
  double pixels = 0;
  for (auto _ : state) {
    flip = !flip;
    part->childAt(0)->setPicture(flip ? b : a);
    r.draw(*doll.root, kW, kH, 0xFFFFFFFF, frame);
    pixels += static_cast<double>(r.lastRedrawnPixels());
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.counters["repaintedPx"] = pixels / static_cast<double>(state.iterations());
  state.counters["rasterizations"] = static_cast<double>(r.cache().rasterizations());
}
// Part07 (600 x 600, index 8 with backdrop and body first) and Part30 (160 x 220).
BENCHMARK(BM_OneLayerChanged)->Arg(8)->Arg(31)->Unit(benchmark::kMillisecond);

// A colour panel drag: one part gets a new tint each frame (a tinted raster is made each time).
void BM_RetintOnePart(benchmark::State& state) {
  benchscene::Doll doll;
  engine::Node* part = doll.parts[8];
  render::Renderer r;
  engine::Bitmap frame;
  r.draw(*doll.root, kW, kH, 0xFFFFFFFF, frame);
  int i = 0;
  for (auto _ : state) {
    const double k = (++i % 200) / 200.0;
    part->setTint({k, 1 - k, 0.5, 1, 0, 0, 0, 0});
    r.draw(*doll.root, kW, kH, 0xFFFFFFFF, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RetintOnePart)->Unit(benchmark::kMillisecond);

// (3) A cache miss: one doll part rasterized by librsvg (parsed already).
void BM_CacheMiss(benchmark::State& state) {
  benchscene::Doll doll;
  const auto pic = doll.parts[static_cast<std::size_t>(state.range(0))]->childAt(0)->picture();
  render::RasterCache cache;
  pic->bounds();  // parse outside the loop
  for (auto _ : state) {
    state.PauseTiming();
    cache.clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(cache.raster(pic, 1.0, 1.0));
  }
  const auto raster = cache.raster(pic, 1.0, 1.0);
  state.counters["px"] = raster ? raster->width() * raster->height() : 0;
}
// Part01 (900 x 1200), Part07 (600 x 600), Part30 (160 x 220).
BENCHMARK(BM_CacheMiss)->Arg(2)->Arg(8)->Arg(31)->Unit(benchmark::kMillisecond);

// The colour transform loop over a megapixel: the tint path (alpha kept) and the general one.
void BM_ColorTransform(benchmark::State& state) {
  std::vector<std::uint32_t> src(1 << 20), dst(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    const std::uint32_t a = (i * 7) & 0xFF, c = a / 2;
    src[i] = a << 24 | c << 16 | a << 8 | c;
  }
  const engine::ColorTransform t = state.range(0) == 0
                                       ? engine::ColorTransform{0.7, 0.5, 0.9, 1, 0, 0, 0, 0}
                                       : engine::ColorTransform{0.7, 0.5, 0.9, 0.6, 10, 0, -5, 20};
  for (auto _ : state) {
    render::applyColorTransform(src.data(), dst.data(), src.size(), t);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_ColorTransform)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Saving a picture: capture of the doll at 1080 x 1350, then the PNG.
void BM_WritePng(benchmark::State& state) {
  benchscene::Doll doll;
  render::Renderer r;
  const engine::Bitmap pic = r.capture(*doll.root, 1080, 1350);
  const std::string path = "/tmp/bench_render_save.png";
  std::string error;
  for (auto _ : state) {
    if (!platform::writePngFile(pic, path, &error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

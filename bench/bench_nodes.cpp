// Cost of building a colour page: 12,000 swatch buttons, never drawn. Run:
//   build/bench/bench_nodes --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// Heap use is counted by the global operator new/delete below.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/node.h"
#include "engine/picture.h"

#include "counted_heap.h"
#include "memory/memory_settings.h"

using countedheap::gCount;
using countedheap::gLive;

namespace {

// As the app's main does: the allocator keeps rasters in mappings of their own.
const bool kMemorySettings = (memory::applyMemorySettings(), true);

constexpr int kSwatches = 12000;

std::unique_ptr<engine::Node> makePage(const std::shared_ptr<const engine::Picture>& swatch) {
  auto page = std::make_unique<engine::Node>("ColorPage");
  for (int i = 0; i < kSwatches; ++i) {
    auto n = std::make_unique<engine::Node>("swatch");
    n->setPicture(swatch);
    const double k = (i % 256) / 255.0;
    n->setTint({k, 1 - k, 0.5, 1, 0, 0, 0, 0});
    n->setPosition((i % 120) * 9.0, (i / 120) * 9.0);
    n->setButton(true);
    n->addClickHandler("pick", [i] { benchmark::DoNotOptimize(i); });
    page->addChild(std::move(n));
  }
  return page;
}

void BM_CreateSwatchButtons(benchmark::State& state) {
  const auto swatch = std::make_shared<engine::RectPicture>(engine::Rect{0, 0, 8, 8}, 0xFFFFFFFF);
  std::size_t bytes = 0, blocks = 0;
  for (auto _ : state) {
    const std::size_t live0 = gLive, count0 = gCount;
    auto page = makePage(swatch);
    bytes = gLive - live0;
    blocks = gCount - count0;
    benchmark::DoNotOptimize(page.get());
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  state.counters["liveBytes"] = static_cast<double>(bytes);
  state.counters["bytesPerSwatch"] = static_cast<double>(bytes) / kSwatches;
  state.counters["allocsPerSwatch"] = static_cast<double>(blocks) / kSwatches;
  state.counters["sizeofNode"] = sizeof(engine::Node);
}
BENCHMARK(BM_CreateSwatchButtons)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

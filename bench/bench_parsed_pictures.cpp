// What keeping parsed pictures saves, on the real art: drawing pictures with their parsed
// handles kept, against parsing each again for every drawing (a budget of 0, as every band of
// the zoom did before handles were kept). Run:
//   build/bench/bench_parsed_pictures --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "art/art_library.h"
#include "art/parsed_handles.h"
#include "art/svg_picture.h"

namespace {

using art::ParsedHandles;
using art::SvgPicture;

const art::ArtLibrary& library() {
  static const auto lib = art::ArtLibrary::load(DOLL_ART_DIR "/dollmaker.svg");
  return *lib;
}

// The doll's pictures in the art's order, `count` of them at most.
std::vector<std::shared_ptr<const SvgPicture>> dollPictures(std::size_t count) {
  std::vector<std::shared_ptr<const SvgPicture>> out;
  std::vector<const engine::NodeDef*> stack{library().find("Character")};
  while (!stack.empty() && out.size() < count) {
    const engine::NodeDef* d = stack.back();
    stack.pop_back();
    if (auto p = std::dynamic_pointer_cast<const SvgPicture>(d->picture)) out.push_back(p);
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) stack.push_back(&*it);
  }
  return out;
}

// Range 0: the handles kept (the default budget); 1: each drawing parses its picture again.
struct Budget {
  std::size_t before = ParsedHandles::shared().budget();
  explicit Budget(const benchmark::State& state) {
    if (state.range(0) == 1) ParsedHandles::shared().setBudget(0);
  }
  ~Budget() { ParsedHandles::shared().setBudget(before); }
};

// A random doll's new variants, drawn one after the other at the editor's scale.
void BM_DrawDollPictures(benchmark::State& state) {
  const auto pictures = dollPictures(40);
  for (const auto& p : pictures) p->rasterize(1, 1);  // measured, and kept where there is room
  Budget budget(state);
  for (auto _ : state)
    for (const auto& p : pictures) benchmark::DoNotOptimize(p->rasterize(1, 1).bitmap.pixels);
  state.counters["pictures"] = static_cast<double>(pictures.size());
  state.counters["kept"] = static_cast<double>(ParsedHandles::shared().keptCount());
}
BENCHMARK(BM_DrawDollPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The zoom's sharp raster of the doll's largest picture: bands of rows side by side on the
// zoom's workers, each with a handle of its own.
void BM_ZoomBandsOfTheLargest(benchmark::State& state) {
  const auto pictures = dollPictures(400);
  const auto largest = *std::max_element(pictures.begin(), pictures.end(), [](auto& a, auto& b) {
    const auto pa = a->extent(1, 1), pb = b->extent(1, 1);
    return 1LL * pa.w * pa.h < 1LL * pb.w * pb.h;
  });
  constexpr double kZoom = 2;
  const SvgPicture::PixelRect all = largest->extent(kZoom, kZoom);
  constexpr int kBands = 16;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() - 1, 1u, 8u);
  const int rows = (all.h + kBands - 1) / kBands;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(all.w) * all.h);
  auto drawAll = [&] {
    std::atomic<int> next{0};
    auto work = [&] {
      for (int b; (b = next++) < kBands;) {
        const int y = b * rows;
        if (y < all.h)
          largest->drawRows(kZoom, kZoom, all, y, std::min(rows, all.h - y),
                            pixels.data() + static_cast<std::size_t>(y) * all.w);
      }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
  };
  drawAll();  // the handles a band needs are parsed once
  Budget budget(state);
  for (auto _ : state) {
    std::fill(pixels.begin(), pixels.end(), 0u);
    drawAll();
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["px"] = static_cast<double>(pixels.size());
}
BENCHMARK(BM_ZoomBandsOfTheLargest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();

// Saving a picture: the capture inside the permission answer's event, the PNG encoding next
// to cairo's own writer on the same bitmap, and the whole save on this machine's disk with
// the sync reported on its own. Run:
//   build/bench/bench_save --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "frontend/app_host.h"
#include "frontend/options.h"
#include "memory/memory_settings.h"
#include "platform/desktop/desktop_picture_file.h"
#include "platform/desktop/desktop_png_encoder.h"
#include "render/renderer.h"

namespace {

// As the app's main does: the allocator keeps rasters in mappings of their own.
const bool kMemorySettings = (memory::applyMemorySettings(), true);

namespace fs = std::filesystem;

// A 1080 x 1350 picture of the benchmark doll, as a save captures it.
const engine::Bitmap& picture() {
  static const engine::Bitmap pic = [] {
    benchscene::Doll doll;
    render::Renderer r;
    return r.capture(*doll.root, 1080, 1350);
  }();
  return pic;
}

cairo_status_t toMemory(void* closure, const unsigned char* data, unsigned int n) {
  auto* out = static_cast<std::vector<unsigned char>*>(closure);
  out->insert(out->end(), data, data + n);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo's own writer, from a surface over the very same pixels.
void BM_Png_Cairo(benchmark::State& state) {
  const engine::Bitmap& pic = picture();
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pic.pixels.data())),
      CAIRO_FORMAT_ARGB32, pic.width, pic.height, pic.width * 4);
  std::vector<unsigned char> out;
  for (auto _ : state) {
    out.clear();
    cairo_surface_write_to_png_stream(s, toMemory, &out);
    benchmark::DoNotOptimize(out.data());
  }
  cairo_surface_destroy(s);
  state.counters["KB"] = static_cast<double>(out.size()) / 1024;
}
BENCHMARK(BM_Png_Cairo)->Unit(benchmark::kMillisecond);

// The photo library's encoder.
void BM_Png_Library(benchmark::State& state) {
  const engine::Bitmap& pic = picture();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out = platform::encodePng(pic);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["KB"] = static_cast<double>(out.size()) / 1024;
}
BENCHMARK(BM_Png_Library)->Unit(benchmark::kMillisecond);

// The whole save of a 1080 x 1350 picture: capture, PNG, write, sync (file and folder), name.
// The counters split it; the folder is on this machine's disk, beside the build.
void BM_WholeSave(benchmark::State& state) {
  benchscene::Doll doll;
  render::Renderer r;
  (void)r.capture(*doll.root, 1080, 1350);  // warm rasters, as an app that shows the doll has
  const fs::path folder = fs::path(DOLL_BENCH_SCRATCH) / "bench-save";
  fs::remove_all(folder);
  double captureMs = 0, encodeMs = 0, writeMs = 0, syncMs = 0, nameMs = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine::Bitmap pic = r.capture(*doll.root, 1080, 1350);
    auto t1 = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> png = platform::encodePng(pic);
    auto t2 = std::chrono::steady_clock::now();
    platform::StoreTimes times;
    auto stored = platform::storePictureFile(folder.string(), "bench", png,
                                             platform::FileCalls::system(), &times);
    if (!stored.ok) state.SkipWithError(stored.reason.c_str());
    captureMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    encodeMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    writeMs += times.writeMs, syncMs += times.syncMs, nameMs += times.nameMs;
    ++n;
    state.PauseTiming();
    fs::remove(stored.file);
    state.ResumeTiming();
  }
  fs::remove_all(folder);
  state.counters["captureMs"] = captureMs / n;
  state.counters["encodeMs"] = encodeMs / n;
  state.counters["writeMs"] = writeMs / n;
  state.counters["syncMs"] = syncMs / n;
  state.counters["nameMs"] = nameMs / n;
}
BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the permission answer's event costs in the real app at 1080 x 1920: panels hidden,
// watermark shown, the scene rendered and the backdrop cut, the picture handed over, the
// screen restored. Encoding and writing happen after the event, off the loop.
void BM_AnswerEvent_1080x1920(benchmark::State& state) {
  frontend::Options o;
  o.width = 1080;
  o.height = 1920;
  o.headless = true;
  o.artFile = DOLL_ART_DIR "/dollmaker.svg";
  o.picturesDir = (fs::path(DOLL_BENCH_SCRATCH) / "bench-answer").string();
  o.dataDir = (fs::path(DOLL_BENCH_SCRATCH) / "bench-answer-data").string();
  frontend::AppHost host(o, std::make_unique<engine::VirtualClock>());
  host.start();
  host.loop().runDue();
  host.loop().dispatch([&] { host.app().context().switchToEditor(); });
  host.loop().advanceBy(250);  // the first relayout
  (void)host.frame();
  saving::SavePicture& save = host.app().savePicture();
  host.loop().dispatch([&] { save.saveToDiscSave(); });  // warms the watermark, as a click does
  host.finishBackgroundWork();
  host.loop().advanceBy(1000);
  for (auto _ : state) {
    host.loop().dispatch([&] { save.permissionListener(true); });
    state.PauseTiming();
    host.finishBackgroundWork();
    host.loop().advanceBy(1000);
    state.ResumeTiming();
  }
  fs::remove_all(*o.picturesDir);
  fs::remove_all(*o.dataDir);
}
BENCHMARK(BM_AnswerEvent_1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

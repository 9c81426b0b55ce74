// Reopening a saved picture and what the record costs a save. Run:
//   build/bench/bench_reopen --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// Goals: a saved 1080 x 1350 picture opened to the finished frame in at most 30 ms; the
// record adds at most 1 ms to a save (BM_RecordForSave plus the difference between
// BM_Png_WithRecord and BM_Png_WithoutRecord).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "frontend/app_host.h"
#include "frontend/options.h"
#include "frontend/script.h"
#include "platform/desktop/desktop_png_encoder.h"
#include "platform/desktop/desktop_png_text.h"
#include "record/doll_record.h"
#include "render/renderer.h"

namespace {

namespace fs = std::filesystem;

// A 1080 x 1350 picture, as a save captures it.
const engine::Bitmap& picture() {
  static const engine::Bitmap pic = [] {
    benchscene::Doll doll;
    render::Renderer r;
    return r.capture(*doll.root, 1080, 1350);
  }();
  return pic;
}

// The real app headless at 1080 x 1920 on the editor, driven by script lines.
class Session {
 public:
  explicit Session(const std::string& tag) {
    o_.width = 1080;
    o_.height = 1920;
    o_.headless = true;
    o_.seed = 20;
    o_.seedGiven = true;
    o_.artFile = DOLL_ART_DIR "/dollmaker.svg";
    o_.picturesDir = (fs::path(DOLL_BENCH_SCRATCH) / ("bench-" + tag)).string();
    o_.dataDir = (fs::path(DOLL_BENCH_SCRATCH) / ("bench-" + tag + "-data")).string();
    host_ = std::make_unique<frontend::AppHost>(o_, std::make_unique<engine::VirtualClock>());
    host_->quietLog();
    host_->start();
    runner_ = std::make_unique<frontend::ScriptRunner>(*host_, out_);
    run("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n");
    (void)host_->frame();
  }
  ~Session() {
    runner_.reset();
    host_.reset();
    fs::remove_all(*o_.picturesDir);
    fs::remove_all(*o_.dataDir);
  }
  void run(const std::string& script) {
    std::istringstream in(script);
    for (const auto& c : frontend::parseScript(in)) {
      if (auto ms = runner_->run(c)) host_->loop().advanceBy(*ms);
      host_->loop().runDue();
    }
  }
  frontend::AppHost& host() { return *host_; }
  // A saved picture of the doll shown now: 1080 x 1350 pixels and the doll's record.
  std::string savePicture(const std::string& name) {
    const std::string file = (fs::path(*o_.picturesDir) / name).string();
    fs::create_directories(*o_.picturesDir);
    const auto png = platform::encodePng(
        picture(), std::vector<platform::PictureText>{
                       {std::string(app::kRecordKeyword), host_->app().dollExchange().record()}});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return file;
  }

 private:
  frontend::Options o_;
  std::unique_ptr<frontend::AppHost> host_;
  std::ostringstream out_;
  std::unique_ptr<frontend::ScriptRunner> runner_;
};

const char* kRandomDoll =
    "tap Randomitembutton\ntap areyousureboxyes\ntap Randomcolorbutton\ntap areyousureboxyes\n";

// Two random dolls in turn, so every open changes most of the doll; their rasters are warm
// after the first round, as in an app that has shown both.
void BM_OpenSavedPicture_1080x1350(benchmark::State& state) {
  Session s("reopen");
  s.run(kRandomDoll);
  const std::string a = s.savePicture("a.png");
  s.run(kRandomDoll);
  const std::string b = s.savePicture("b.png");
  bool which = false;
  for (auto _ : state) {
    const std::string& file = which ? a : b;
    which = !which;
    bool ok = false;
    s.host().loop().dispatch([&] { ok = s.host().app().dollExchange().open(file).ok; });
    benchmark::DoNotOptimize(s.host().frame().pixels.data());
    if (!ok) state.SkipWithError("the picture did not open");
  }
}
BENCHMARK(BM_OpenSavedPicture_1080x1350)->Unit(benchmark::kMillisecond);

// The first open of a doll none of whose looks were drawn yet: each iteration a fresh app.
void BM_OpenSavedPicture_Cold_1080x1350(benchmark::State& state) {
  std::string file;
  {
    Session s("reopen-cold-src");
    s.run(kRandomDoll);
    file = (fs::path(DOLL_BENCH_SCRATCH) / "bench-reopen-cold.png").string();
    fs::copy_file(s.savePicture("c.png"), file, fs::copy_options::overwrite_existing);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Session>("reopen-cold");
    state.ResumeTiming();
    s->host().loop().dispatch([&] { s->host().app().dollExchange().open(file); });
    benchmark::DoNotOptimize(s->host().frame().pixels.data());
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  fs::remove(file);
}
BENCHMARK(BM_OpenSavedPicture_Cold_1080x1350)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading the record out of the file alone: no pixel is decoded.
void BM_ReadRecordFromPicture_1080x1350(benchmark::State& state) {
  Session s("reopen-read");
  s.run(kRandomDoll);
  const std::string file = s.savePicture("r.png");
  platform::DesktopPictureTextReader reader;
  for (auto _ : state) {
    auto r = reader.read(file, app::kRecordKeyword);
    benchmark::DoNotOptimize(r.text);
  }
  state.counters["fileKB"] = static_cast<double>(fs::file_size(file)) / 1024;
}
BENCHMARK(BM_ReadRecordFromPicture_1080x1350)->Unit(benchmark::kMicrosecond);

// What a save does for the record inside the permission answer's event: the doll captured and
// written as JSON.
void BM_RecordForSave(benchmark::State& state) {
  Session s("reopen-record");
  s.run(kRandomDoll);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string r = s.host().app().dollExchange().record();
    bytes = r.size();
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["recordBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RecordForSave)->Unit(benchmark::kMicrosecond);

// The encoder with and without the record's chunk, on the same 1080 x 1350 picture.
void pngBench(benchmark::State& state, bool withRecord) {
  std::vector<platform::PictureText> texts;
  if (withRecord) {
    Session s("reopen-png");
    s.run(kRandomDoll);
    texts.push_back({std::string(app::kRecordKeyword), s.host().app().dollExchange().record()});
  }
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out = platform::encodePng(picture(), texts);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["KB"] = static_cast<double>(out.size()) / 1024;
}
void BM_Png_WithoutRecord(benchmark::State& state) { pngBench(state, false); }
void BM_Png_WithRecord(benchmark::State& state) { pngBench(state, true); }
BENCHMARK(BM_Png_WithoutRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_WithRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

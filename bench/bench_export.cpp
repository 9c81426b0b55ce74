// Exporting the doll with its backdrop at 1024 to 16384 pixels tall: the band renderer and
// the streamed PNG into a file on this machine's disk, beside a plain librsvg render of the
// same layers into one surface of the whole picture on one thread (no tints, no PNG). The
// counter peakMB is the process's peak resident memory so far: run one benchmark at a time
// (--benchmark_filter) to read each one's own. The command line's own figures:
//   /usr/bin/time -f '%e s %M KB' build-rel/dollmaker --export /tmp/x.png --height 16384 CODE
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/svg_picture.h"
#include "engine/clock.h"
#include "frontend/app_host.h"
#include "frontend/band_png.h"
#include "memory/memory_settings.h"
#include "platform/desktop/desktop_picture_file.h"
#include "render/band_export.h"
#include "render/draw_list.h"

namespace {

namespace fs = std::filesystem;

const bool kMemorySettings = (memory::applyMemorySettings(), true);

// The app on the editor at 1280x800 with the start doll and the watermark, as a save has it.
struct Editor {
  Editor() {
    frontend::Options o;
    o.headless = true;
    o.ads = frontend::AdsMode::None;
    o.artFile = DOLL_ART_DIR "/dollmaker.svg";
    o.picturesDir = folder.string();
    o.dataDir = (folder / "data").string();
    host = std::make_unique<frontend::AppHost>(o, std::make_unique<engine::VirtualClock>());
    host->start();
    host->loop().dispatch([this] { host->app().context().switchToEditor(); });
    host->loop().advanceBy(250);
    app::AppContext& ctx = host->app().context();
    ctx.doll().setShown("Watermark", true);
    backdrop = ctx.child("Background");
    character = ctx.child("Character");
    area = backdrop->globalPlacement().apply(backdrop->contentBounds());
    fs::create_directories(folder);
  }
  ~Editor() { fs::remove_all(folder); }
  fs::path folder = fs::path(DOLL_BENCH_SCRATCH) / "bench-export";
  std::unique_ptr<frontend::AppHost> host;
  const engine::Node* backdrop = nullptr;
  const engine::Node* character = nullptr;
  engine::Rect area;
};

Editor& editor() {
  static Editor e;
  return e;
}

double peakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024;
}

// The export as the command line makes it: bands drawn and deflated, streamed into a file
// that is synced and named.
void BM_Export_Bands(benchmark::State& state) {
  Editor& e = editor();
  const int height = static_cast<int>(state.range(0));
  double bytes = 0;
  for (auto _ : state) {
    const render::BandExport picture({e.backdrop, e.character},
                                     render::frameFilling(e.area, height), 0xFFFFFFFFu);
    platform::PictureFileDraft draft(e.folder.string());
    std::string error;
    if (!frontend::writeBandPng(picture, false, {}, draft, error))
      state.SkipWithError(error.c_str());
    const platform::PictureStored stored = draft.commit("bench");
    state.PauseTiming();
    bytes = static_cast<double>(fs::file_size(stored.file));
    fs::remove(stored.file);
    state.ResumeTiming();
  }
  state.counters["MB"] = bytes / (1 << 20);
  state.counters["peakMB"] = peakMb();
}
BENCHMARK(BM_Export_Bands)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every layer drawn by librsvg straight onto one surface of the whole picture, one after the
// other on this thread: the plain way, whose memory is the picture's.
void BM_Rsvg_OnePiece(benchmark::State& state) {
  Editor& e = editor();
  const render::ExportFrame f = render::frameFilling(e.area, static_cast<int>(state.range(0)));
  struct Layer {
    RsvgHandle* handle;
    double x, y, sx, sy;
  };
  std::vector<Layer> layers;
  for (const engine::Node* root : {e.backdrop, e.character}) {
    render::DrawList list;
    list.update(*root);
    for (std::uint32_t i : list.shown()) {
      const render::DrawItem& item = list.items()[i];
      const auto* svg = dynamic_cast<const art::SvgPicture*>(item.node->picture().get());
      if (!svg) continue;
      RsvgHandle* h = rsvg_handle_new_from_data(
          reinterpret_cast<const guint8*>(svg->document().data()), svg->document().size(), nullptr);
      if (!h) continue;
      const engine::Placement& g = item.placement;
      layers.push_back({h, std::round((g.x - f.x) * f.scale), std::round((g.y - f.y) * f.scale),
                        g.scaleX * f.scale, g.scaleY * f.scale});
    }
  }
  for (auto _ : state) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.width, f.height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const Layer& l : layers) {
      cairo_save(cr);
      cairo_translate(cr, l.x, l.y);
      cairo_scale(cr, l.sx, l.sy);
      const RsvgRectangle viewport{0, 0, 1000, 1000};
      rsvg_handle_render_document(l.handle, cr, &viewport, nullptr);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
    cairo_surface_destroy(s);
  }
  for (const Layer& l : layers) g_object_unref(l.handle);
  state.counters["layers"] = static_cast<double>(layers.size());
  state.counters["peakMB"] = peakMb();
}
BENCHMARK(BM_Rsvg_OnePiece)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

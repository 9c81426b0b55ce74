// The raster cache stays within its byte budget whatever a run does to the screen.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "frontend/app_host.h"
#include "frontend/script.h"
#include "render/raster_cache.h"

namespace {

bool scalesDiffer(const engine::Placement& a, const engine::Placement& b) {
  return render::RasterCache::scaleKey(a.scaleX) != render::RasterCache::scaleKey(b.scaleX) ||
         render::RasterCache::scaleKey(a.scaleY) != render::RasterCache::scaleKey(b.scaleY);
}

engine::Node* firstPictureNode(engine::Node* n) {
  if (!n || n->picture()) return n;
  for (std::size_t i = 0; i < n->childCount(); ++i)
    if (engine::Node* p = firstPictureNode(n->childAt(i))) return p;
  return nullptr;
}

TEST(RasterMemory, ResizingAndTappingHeadlessKeepsTheCacheWithinItsBudget) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("dollmaker-raster-memory-" + std::to_string(::getpid()));
  frontend::Options o;
  o.headless = true;
  o.width = 540;
  o.height = 960;
  o.dataDir = dir.string();
  o.artFile = DOLL_ART_DIR "/dollmaker.svg";
  frontend::AppHost host(o, std::make_unique<engine::VirtualClock>());
  host.start();
  host.loop().runDue();
  render::RasterCache& cache = host.renderer().cache();
  // No shares at all: beyond what the frame on screen needs, the cache must hold nothing.
  cache.setBudget(0, 0, 0);
  std::ostringstream out;
  frontend::ScriptRunner runner(host, out);
  std::istringstream script("tap Linkbutton2\n");
  const auto tap = frontend::parseScript(script).at(0);

  engine::Node* button = firstPictureNode(host.stage().root().find("Linkbutton2"));
  ASSERT_NE(button, nullptr);
  std::optional<engine::Placement> previous;

  // Every size a new scale of every picture; each tap draws the frame it hits first.
  for (int i = 0; i < 120; ++i) {
    const int w = 160 + 4 * i, h = 240 + 5 * ((i * 7) % 120);
    host.stage().resize(w, h);
    const auto before = cache.rasterizations();
    runner.run(tap);
    const auto byTap = cache.rasterizations() - before;
    // What one frame at this size needs, drawn by a renderer of its own.
    render::Renderer fresh;
    engine::Bitmap frame;
    fresh.draw(host.stage().root(), w, h, 0xFF000000u, frame);
    const std::size_t needs = fresh.cache().rasterBytes() + fresh.cache().tintedBytes();
    const std::size_t held = cache.rasterBytes() + cache.tintedBytes();
    // A backdrop drawn in part for a larger screen may serve a while: up to twice its need.
    ASSERT_LE(held, cache.budgetBytes() + 2 * needs) << "at " << w << "x" << h;
    // A second tap at the same size finds every raster it reads drawn already.
    runner.run(tap);
    ASSERT_EQ(cache.rasterizations() - before, byTap) << "at " << w << "x" << h;
    // The button's raster at the last size went once this one was drawn.
    const engine::Placement now = button->globalPlacement();
    if (previous && scalesDiffer(*previous, now)) {
      ASSERT_EQ(cache.find(button->picture().get(), previous->scaleX, previous->scaleY), nullptr)
          << "at " << w << "x" << h;
    }
    ASSERT_NE(cache.find(button->picture().get(), now.scaleX, now.scaleY), nullptr);
    previous = now;
  }
  EXPECT_EQ(host.openedUrls().size(), 240u) << "every tap reached the button";
  std::filesystem::remove_all(dir);
}

// Headless no frame shows before a capture: taps read only what lies under them, and never
// draw the start screen (its two backdrops alone are 16 MB at this size).
TEST(RasterMemory, HeadlessTapsDrawNoFrame) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("dollmaker-headless-taps-" + std::to_string(::getpid()));
  frontend::Options o;
  o.headless = true;
  o.width = 1080;
  o.height = 1920;
  o.dataDir = dir.string();
  o.artFile = DOLL_ART_DIR "/dollmaker.svg";
  frontend::AppHost host(o, std::make_unique<engine::VirtualClock>());
  host.start();
  host.loop().runDue();
  std::ostringstream out;
  frontend::ScriptRunner runner(host, out);
  std::istringstream script("ads consent required\ntap optOut_Btn\ntap Firstbutton\n");
  for (const auto& c : frontend::parseScript(script)) runner.run(c);
  host.loop().runDue();
  ASSERT_EQ(host.app().node().page(), 2) << "the editor opened";
  EXPECT_LT(host.renderer().heldBytes(), 4u << 20);
  EXPECT_EQ(host.renderer().lastRedrawnPixels(), 0);
  // The first frame shown is the editor's, within the budget.
  host.frame();
  render::RasterCache& cache = host.renderer().cache();
  EXPECT_LE(host.renderer().heldBytes(), cache.inUseBytes() + cache.budgetBytes());
  std::filesystem::remove_all(dir);
}

}  // namespace

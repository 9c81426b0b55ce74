// The saved picture is the screen itself: pixel for pixel the backdrop's rectangle of a
// capture of the same scene with the panels hidden and the watermark shown.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "frontend/app_host.h"
#include "frontend/options.h"
#include "frontend/script.h"
#include "golden.h"
#include "run_app.h"

namespace fs = std::filesystem;

namespace {

// Runs script lines on the host the way the headless runner does.
void play(frontend::AppHost& host, const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  frontend::ScriptRunner runner(host, out);
  for (const auto& cmd : frontend::parseScript(in)) {
    if (auto ms = runner.run(cmd)) {
      host.finishBackgroundWork();
      host.loop().advanceBy(*ms);
    }
    host.loop().runDue();
  }
}

TEST(SavedPictureGolden, IsTheBackdropOfTheScreenWithWatermarkAndWithoutPanels) {
  const fs::path dir = scratchDir("save-golden");
  frontend::Options o;
  o.width = 540;
  o.height = 960;
  o.headless = true;
  const char* art = std::getenv("DOLLMAKER_TEST_ART");
  o.artFile = art ? art : DOLL_ART_DIR "/dollmaker.svg";
  o.picturesDir = (dir / "pictures").string();
  o.dataDir = (dir / "data").string();
  fs::path saved;
  {
    frontend::AppHost host(o, std::make_unique<engine::VirtualClock>());
    host.start();
    host.loop().runDue();
    play(host,
         "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n"
         "tap Gotocolors\ntap Savepicbutton\nwait 1\n");
    ASSERT_TRUE(fs::is_directory(dir / "pictures"));
    for (const auto& e : fs::directory_iterator(dir / "pictures")) saved = e.path();
    ASSERT_FALSE(saved.empty());

    // The same scene as the capture saw it.
    app::AppContext& ctx = host.app().context();
    for (const char* panel : {"Panels1", "Panels2", "Panels2color", "Panels3"})
      ctx.setShown(panel, false);
    ctx.doll().setShown("Watermark", true);
    ctx.setShown("savedNote", false);  // shown after the capture, beside the check mark
    const engine::Node* bg = ctx.find("Background");
    const engine::Rect r = bg->globalPlacement().apply(bg->contentBounds());
    const engine::Bitmap screen = host.renderer().capture(host.app().node(), o.width, o.height);
    RgbaImage pic;
    ASSERT_TRUE(readPng(saved, pic));
    const int x0 = static_cast<int>(std::trunc(r.x)), y0 = static_cast<int>(std::trunc(r.y));
    ASSERT_EQ(pic.width, static_cast<int>(std::trunc(r.w)));
    ASSERT_EQ(pic.height, static_cast<int>(std::trunc(r.h)));
    int differ = 0;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        const std::uint32_t p = screen.at(x0 + x, y0 + y);
        const std::uint8_t* q = &pic.pixels[(static_cast<std::size_t>(y) * pic.width + x) * 4];
        ASSERT_EQ(p >> 24, 0xFFu) << "the screen's capture is opaque";
        if (q[0] != ((p >> 16) & 0xFF) || q[1] != ((p >> 8) & 0xFF) || q[2] != (p & 0xFF) ||
            q[3] != 255)
          ++differ;
      }
    EXPECT_EQ(differ, 0) << "pixels that differ from the screen";
  }
  EXPECT_EQ(compareWithGolden(saved, "saved-picture-540x960"), "");
  fs::remove_all(dir);
}

}  // namespace

// The band renderer of exported pictures on the real art and app: the same pixels as the
// compositor's at the screen's own scale (tints included), whatever the bands, and the doll
// alone with the very pixels of the picture with the backdrop wherever it is opaque.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "doll/doll.h"
#include "engine/clock.h"
#include "frontend/app_host.h"
#include "render/band_export.h"
#include "render/renderer.h"
#include "run_app.h"

namespace {

// The editor at 1280x800 (the wide layout: nothing lies over the backdrop), a few slots
// tinted the ways a tint can go: multipliers, offsets, and alpha.
class BandExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratchDir("band-export");
    frontend::Options o;
    o.headless = true;
    o.ads = frontend::AdsMode::None;
    o.artFile = std::string(DOLL_ART_DIR) + "/dollmaker.svg";
    o.dataDir = (dir_ / "data").string();
    o.picturesDir = (dir_ / "pictures").string();
    host_ = std::make_unique<frontend::AppHost>(o, std::make_unique<engine::VirtualClock>());
    host_->start();
    host_->loop().dispatch([this] { host_->app().context().switchToEditor(); });
    host_->loop().advanceBy(250);
    doll::DollModel& doll = host_->app().context().doll();
    doll.setTint("Mouth2", {0.2, 0.9, 0.5, 1, 40, -10, 0, 0});
    doll.setTint("Skincolor", {0.8, 0.6, 0.5, 1, 0, 0, 0, 0});
    doll.setTint("Eyebrow", {1, 1, 1, 0.6, 0, 0, 90, 0});
    backdrop_ = host_->app().context().child("Background");
    character_ = host_->app().context().child("Character");
    ASSERT_TRUE(backdrop_ && character_);
    area_ = backdrop_->globalPlacement().apply(backdrop_->contentBounds());
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }

  // The whole picture, drawn in bands of `rows` rows.
  static engine::Bitmap drawn(const render::BandExport& e, int rows) {
    engine::Bitmap b(e.width(), e.height());
    for (int y = 0; y < e.height(); y += rows)
      EXPECT_TRUE(e.drawRows(y, std::min(rows, e.height() - y),
                             b.pixels.data() + static_cast<std::size_t>(y) * b.width));
    return b;
  }
  // Channel values that differ, and by how much at most.
  static std::pair<std::size_t, int> difference(const engine::Bitmap& a, const engine::Bitmap& b) {
    std::size_t n = 0;
    int most = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
      for (int s = 0; s < 32; s += 8) {
        const int d = std::abs(int((a.pixels[i] >> s) & 0xFF) - int((b.pixels[i] >> s) & 0xFF));
        n += d != 0;
        most = std::max(most, d);
      }
    return {n, most};
  }

  std::filesystem::path dir_;
  std::unique_ptr<frontend::AppHost> host_;
  const engine::Node* backdrop_ = nullptr;
  const engine::Node* character_ = nullptr;
  engine::Rect area_;
};

TEST_F(BandExportTest, AtTheScreensScaleItDrawsWhatTheCompositorDraws) {
  const int h = static_cast<int>(area_.h);
  const render::BandExport e({backdrop_, character_}, render::frameFilling(area_, h), 0xFFFFFFFFu);
  ASSERT_EQ(e.width(), static_cast<int>(area_.w));
  const engine::Bitmap screen = host_->renderer().capture(
      host_->stage().root(), host_->stage().width(), host_->stage().height());
  const engine::Bitmap saved = render::crop(screen, static_cast<int>(area_.x),
                                            static_cast<int>(area_.y), e.width(), e.height());
  for (int rows : {e.height(), 64, 7}) {
    SCOPED_TRACE(rows);
    const auto [n, most] = difference(drawn(e, rows), saved);
    // Shapes cut by a band edge may be filled a unit apart; nothing else differs.
    EXPECT_LE(most, 12);
    EXPECT_LT(n, saved.pixels.size() * 4 / 100);
  }
}

TEST_F(BandExportTest, TheDollAloneHasThePixelsOfThePictureWithTheBackdropWhereItIsOpaque) {
  const render::ExportFrame f =
      render::frameAround(render::shownInk(*character_), 0.03, area_, 1500);
  ASSERT_EQ(f.height, 1500);
  const engine::Bitmap alone = drawn(render::BandExport({character_}, f, 0), 100);
  const engine::Bitmap with =
      drawn(render::BandExport({backdrop_, character_}, f, 0xFFFFFFFFu), 100);
  std::size_t opaque = 0, differ = 0, edge = 0;
  int most = 0;
  for (std::size_t i = 0; i < alone.pixels.size(); ++i) {
    const int x = static_cast<int>(i % f.width), y = static_cast<int>(i / f.width);
    if (x < 30 || y < 30 || x >= f.width - 30 || y >= f.height - 30) edge += alone.pixels[i] != 0;
    if ((alone.pixels[i] >> 24) != 0xFF) continue;
    ++opaque;
    if (alone.pixels[i] == with.pixels[i]) continue;
    ++differ;
    for (int s = 0; s < 24; s += 8)
      most = std::max(
          most, std::abs(int((alone.pixels[i] >> s) & 0xFF) - int((with.pixels[i] >> s) & 0xFF)));
  }
  EXPECT_GT(opaque, alone.pixels.size() / 5);
  // Where translucent layers of the doll add up to full cover, 8-bit blending lets a trace of
  // what lies beneath through: a unit or two, in a few pixels.
  EXPECT_LT(differ, opaque / 1000);
  EXPECT_LE(most, 2);
  // The margin round the doll is transparent through and through.
  EXPECT_EQ(edge, 0u);
}

// On the grid of the picture with the backdrop: the doll alone lies a whole number of that
// picture's pixels from it, at the same scale.
TEST(ExportFrames, TheDollsFrameKeepsTheBackdropsPixelGrid) {
  const engine::Rect grid{256, 160, 384, 640}, ink{350.3, 170.7, 180.2, 590.9};
  for (int height : {16, 640, 2048, 16384}) {
    const render::ExportFrame f = render::frameAround(ink, 0.03, grid, height);
    EXPECT_EQ(f.height, height);
    EXPECT_NEAR(f.scale, height / (ink.h * 1.06), 1e-9);
    const double px = (f.x - grid.x) * f.scale, py = (f.y - grid.y) * f.scale;
    EXPECT_NEAR(px, std::round(px), 1e-6);
    EXPECT_NEAR(py, std::round(py), 1e-6);
    // The ink and its margin lie inside.
    EXPECT_LE(f.x, ink.x - 0.03 * ink.h + 1e-9);
    EXPECT_GE(f.x + f.width / f.scale, ink.right() + 0.03 * ink.h - 1e-9);
  }
  const render::ExportFrame all = render::frameFilling(grid, 2048);
  EXPECT_EQ(all.width, 1229);
  EXPECT_TRUE(render::frameFilling({0, 0, 0, 10}, 100).empty());
}

}  // namespace

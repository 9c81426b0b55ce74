// A white pixel under a swatch tint shows exactly the swatch colour, in every channel, for
// every colour of "AllColors": on the swatches themselves (solid rectangles) and on a white
// part of the art, in the window's frame and in a saved picture alike.
#include <gtest/gtest.h>

#include <filesystem>

#include "art/art_library.h"
#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/stage.h"
#include "golden.h"
#include "render/color_transform_apply.h"
#include "platform/desktop/desktop_png_encoder.h"
#include "render/renderer.h"
#include "zelwick/utils/qel_colorpicker.h"

namespace {

using zelwick::utils::Common;
using zelwick::utils::QelColorpicker;

constexpr int kCell = 20, kColumns = 19, kPartsX = 420, kW = 820, kH = 340;

TEST(SwatchColours, WhiteUnderASwatchTintIsExactlyTheColourGolden) {
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  auto art = art::ArtLibrary::load(DOLL_FIXTURES "/color/white_part.svg");
  engine::Node& scene = stage.root().addChild(std::make_unique<engine::Node>("Scene"));

  QelColorpicker picker(kColumns, "AllColorscheck");
  picker.SetSizesAndMargin(kCell, kCell, 0, kColumns);
  picker.AddColorsFromScheme("AllColors");
  scene.addChild(picker.takeNode());
  const auto& colors = QelColorpicker::colorSchemes().find("AllColors")->second;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    engine::Node& part = scene.addChild(stage.instantiate(*art->root("Part")));
    part.setPosition(kPartsX + kCell * static_cast<double>(i % kColumns),
                     kCell * static_cast<double>(1 + i / kColumns));
    part.setTint(Common::GetColorTransform(colors[i]));
  }

  render::Renderer renderer;
  engine::Bitmap frame;
  renderer.draw(stage.root(), kW, kH, 0xFF71C0EA, frame);
  engine::Bitmap saved = renderer.capture(stage.root(), kW, kH);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const int sx = kCell * (1 + int(i % kColumns)) + kCell / 2, sy = kCell * (1 + int(i / kColumns)) + kCell / 2;
    const std::uint32_t want = 0xFF000000u | colors[i];
    for (const auto* b : {&frame, &saved}) {
      EXPECT_EQ(b->at(sx, sy), want) << "swatch " << i + 1 << std::hex << " shows " << b->at(sx, sy);
      EXPECT_EQ(b->at(sx - kCell + kPartsX, sy), want) << "part " << i + 1 << std::hex << " shows " << b->at(sx - kCell + kPartsX, sy);
    }
  }

  const auto file = std::filesystem::temp_directory_path() / ("swatches-" + std::to_string(::getpid()) + ".png");
  std::string err;
  ASSERT_TRUE(platform::writePngFile(saved, file.string(), &err)) << err;
  EXPECT_EQ(compareWithGolden(file, "ColorSwatchesOverWhiteGolden", 0), "");
  std::filesystem::remove(file);
}

// Every channel value, through both of the renderer's paths: pictures' rasters (the
// vectorized kernel, opaque white) and solid rectangles.
TEST(SwatchColours, WhiteTimesChannelOver255GivesTheChannelForEveryValue) {
  for (std::uint32_t c = 0; c < 256; ++c) {
    const std::uint32_t rgb = c << 16 | (255 - c) << 8 | (c * 7 & 0xFF);
    const auto t = Common::GetColorTransform(rgb);
    std::uint32_t px[32];
    std::fill(std::begin(px), std::end(px), 0xFFFFFFFFu);
    render::applyColorTransform(px, px, 32, t);
    EXPECT_EQ(px[0], 0xFF000000u | rgb) << std::hex << rgb;
    EXPECT_EQ(px[31], 0xFF000000u | rgb) << std::hex << rgb;
    EXPECT_EQ(render::transformStraight(0xFFFFFFFFu, t), 0xFF000000u | rgb) << std::hex << rgb;
  }
}

}  // namespace

// The colour the server paints a resized window with until its next frame: what most of the
// last frame's edge shows, never what lies inside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/bitmap.h"
#include "frontend/window_background.h"

namespace {

constexpr std::uint32_t kBackdrop = 0xff6fbde8, kBanner = 0xfffce4f0, kDoll = 0xffd04060;

struct EdgeCase {
  const char* what;
  int w, h;
  std::function<void(engine::Bitmap&)> draw;
  std::uint32_t expected;  // 0xRRGGBB
};

void fillRows(engine::Bitmap& b, int from, int to, std::uint32_t c) {
  for (int y = from; y < to; ++y)
    for (int x = 0; x < b.width; ++x) b.at(x, y) = c;
}

TEST(WindowBackground, EdgeColourIsWhatMostOfTheEdgeShows) {
  const EdgeCase cases[] = {
      {"one colour", 300, 200, [](engine::Bitmap&) {}, 0x6fbde8},
      // The editor: a banner across the top fifth, the backdrop down the sides and bottom.
      {"banner on top", 1000, 620, [](engine::Bitmap& b) { fillRows(b, 0, 124, kBanner); },
       0x6fbde8},
      // A doll filling all but a frame two pixels wide: the inside never counts.
      {"busy inside", 400, 300,
       [](engine::Bitmap& b) {
         for (int y = 2; y < b.height - 2; ++y)
           for (int x = 2; x < b.width - 2; ++x) b.at(x, y) = kDoll;
       },
       0x6fbde8},
      // The banner takes most of a flat window's edge.
      {"banner wins", 1200, 60, [](engine::Bitmap& b) { fillRows(b, 0, 40, kBanner); }, 0xfce4f0},
      {"one pixel", 1, 1, [](engine::Bitmap&) {}, 0x6fbde8},
      {"a line", 1, 500, [](engine::Bitmap& b) { fillRows(b, 0, 400, kDoll); }, 0xd04060},
  };
  for (const EdgeCase& c : cases) {
    engine::Bitmap frame(c.w, c.h, kBackdrop);
    c.draw(frame);
    EXPECT_EQ(frontend::edgeColour(frame), c.expected) << c.what;
  }
}

TEST(WindowBackground, AnEmptyFrameGivesBlack) {
  EXPECT_EQ(frontend::edgeColour(engine::Bitmap()), 0u);
  engine::Bitmap unfilled;
  unfilled.width = 10;
  unfilled.height = 10;  // no pixels behind the size
  EXPECT_EQ(frontend::edgeColour(unfilled), 0u);
}

}  // namespace

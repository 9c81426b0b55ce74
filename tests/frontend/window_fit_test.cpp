#include "frontend/window_fit.h"

#include <gtest/gtest.h>

namespace {

using frontend::fitWindow;
using frontend::WindowSize;

TEST(FitWindow, ShrinksIntoTheRoomKeepingTheShapeAndNeverGrows) {
  struct Case {
    WindowSize want, room, expect;
  } cases[] = {
      {{1280, 800}, {1350, 720}, {1152, 720}},   // 1366 x 768 less a title bar: height decides
      {{1280, 800}, {1900, 1032}, {1280, 800}},  // room enough: as asked, not enlarged
      {{540, 960}, {1350, 720}, {405, 720}},     // a portrait size on a landscape screen
      {{3000, 1000}, {1350, 720}, {1350, 450}},  // width decides
      {{1280, 800}, {0, 0}, {1280, 800}},        // a display that tells no size
      {{8192, 1}, {100, 100}, {100, 1}},         // never below one pixel
  };
  for (const Case& c : cases) {
    WindowSize got = fitWindow(c.want, c.room);
    EXPECT_EQ(got, c.expect) << c.want.w << "x" << c.want.h << " in " << c.room.w << "x" << c.room.h
                             << " gave " << got.w << "x" << got.h;
  }
}

}  // namespace

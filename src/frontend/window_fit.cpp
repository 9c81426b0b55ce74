#include "frontend/window_fit.h"

#include <algorithm>
#include <cmath>

namespace frontend {

WindowSize fitWindow(WindowSize want, WindowSize room) {
  if (room.w <= 0 || room.h <= 0 || want.w <= 0 || want.h <= 0) return want;
  const double scale =
      std::min({1.0, static_cast<double>(room.w) / want.w, static_cast<double>(room.h) / want.h});
  if (scale >= 1.0) return want;
  // Rounded down, so the result never pokes out of the room by a rounding pixel.
  return {std::max(1, static_cast<int>(std::floor(want.w * scale))),
          std::max(1, static_cast<int>(std::floor(want.h * scale)))};
}

}  // namespace frontend

#pragma once

// Window sizes that sweep every shape the editor may get: from the smallest window to the
// largest side the app draws, and every shape from 0.55 to 0.80 wide for high (where the
// portrait and middle layouts meet) at two heights.
#include <vector>

struct WindowSize {
  int w, h;
};

inline std::vector<WindowSize> sweepSizes() {
  std::vector<WindowSize> out;
  for (int w : {360, 480, 640, 800, 1024, 1280, 1600, 2048, 3000, 4096, 8192})
    for (int h : {400, 560, 720, 900, 1080, 1440, 1920, 2880, 4096, 8192}) out.push_back({w, h});
  for (int h : {900, 1900})
    for (int r = 55; r <= 80; ++r) out.push_back({h * r / 100, h});
  return out;
}

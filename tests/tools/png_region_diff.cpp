// png_region_diff A.png B.png X Y W H: prints how many pixels of the rectangle differ between
// the two pictures (by more than 8 in a channel); exits 2 when a picture cannot be read.
// For the window tests, which check what the screen showed.
#include <cstdio>
#include <cstdlib>

#include "golden.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: png_region_diff A.png B.png X Y W H\n");
    return 2;
  }
  RgbaImage a, b;
  if (!readPng(argv[1], a) || !readPng(argv[2], b) || a.width != b.width || a.height != b.height) {
    std::fprintf(stderr, "png_region_diff: cannot read both pictures at one size\n");
    return 2;
  }
  const int x0 = std::max(0, std::atoi(argv[3])), y0 = std::max(0, std::atoi(argv[4]));
  const int x1 = std::min(a.width, x0 + std::atoi(argv[5])),
            y1 = std::min(a.height, y0 + std::atoi(argv[6]));
  long long differ = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      for (int c = 0; c < 4; ++c)
        if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 8) {
          ++differ;
          break;
        }
    }
  std::printf("%lld\n", differ);
  return 0;
}

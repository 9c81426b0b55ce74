// A saved picture holds the whole backdrop, edge to edge, at every window size: no column or
// row of it is the white of an empty bitmap, where a narrow window cut the backdrop's sides or
// a corner between two pixels lost one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "golden.h"
#include "live_app.h"
#include "window_sizes.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb at(const RgbaImage& im, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * im.width + x) * 4;
  return {im.pixels[i], im.pixels[i + 1], im.pixels[i + 2]};
}

// An edge of the picture that is not the backdrop's: a run of the pure white of an empty
// bitmap along it. The backdrop's own edges are sky, meadow and its art, none of it pure
// white (its dots are not opaque).
std::string edgeFault(const RgbaImage& im) {
  const int w = im.width, h = im.height;
  auto white = [](Rgb p) { return p.r == 255 && p.g == 255 && p.b == 255; };
  auto line = [&](const char* which, int n, auto pixel) -> std::string {
    int run = 0;
    for (int i = 0; i < n; ++i) {
      run = white(pixel(i)) ? run + 1 : 0;
      if (run >= 3) return std::string(which) + " edge white at " + std::to_string(i);
    }
    return {};
  };
  for (auto f : {line("left", h, [&](int y) { return at(im, 0, y); }),
                 line("right", h, [&](int y) { return at(im, w - 1, y); }),
                 line("top", w, [&](int x) { return at(im, x, 0); }),
                 line("bottom", w, [&](int x) { return at(im, x, h - 1); })})
    if (!f.empty()) return f;
  return {};
}

TEST(SavedPictureEdges, TheBackdropEdgeToEdgeAtEverySize) {
  livetest::LiveApp app;
  app.run("permission grant");
  const fs::path folder = app.dir / "pictures";
  std::vector<std::string> faults;
  for (WindowSize s : sweepSizes()) {
    app.run("resize " + std::to_string(s.w) + " " + std::to_string(s.h) + "\nkey ctrl+s\nwait 1");
    const engine::Node& bg = app.node("Background");
    const engine::Rect r = bg.globalPlacement().apply(bg.contentBounds());
    std::vector<fs::path> saved;
    if (fs::is_directory(folder))
      for (const auto& e : fs::directory_iterator(folder)) saved.push_back(e.path());
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    if (saved.size() != 1) {
      faults.push_back(at + ": " + std::to_string(saved.size()) + " pictures");
    } else {
      RgbaImage im;
      if (!readPng(saved[0], im))
        faults.push_back(at + ": unreadable");
      else if (im.width != static_cast<int>(std::trunc(r.w)) ||
               im.height != static_cast<int>(std::trunc(r.h)))
        faults.push_back(at + ": " + std::to_string(im.width) + "x" + std::to_string(im.height) +
                         " is not the backdrop's size");
      else if (auto f = edgeFault(im); !f.empty())
        faults.push_back(at + ": " + f);
    }
    for (const auto& f : saved) fs::remove(f);
  }
  std::string all;
  for (std::size_t i = 0; i < faults.size() && i < 40; ++i) all += faults[i] + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " sizes with faults:\n" << all;
}

}  // namespace

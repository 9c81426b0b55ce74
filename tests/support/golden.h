#pragma once

// Golden images: a picture the app drew, compared with the one kept in tests/goldens/.
// `make goldens` (DOLL_UPDATE_GOLDENS=1) writes the kept ones anew; whoever does that looks
// at the difference before committing.
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // straight RGBA
};

inline bool readPng(const std::filesystem::path& file, RgbaImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

inline std::filesystem::path goldenPath(const std::string& name) {
  return std::filesystem::path(DOLL_SOURCE_DIR) / "tests" / "goldens" / (name + ".png");
}

// Empty when `actual` matches the golden `name` within `tolerance` per channel; otherwise
// what differs. Under DOLL_UPDATE_GOLDENS the golden is replaced by `actual`.
inline std::string compareWithGolden(const std::filesystem::path& actual, const std::string& name,
                                     int tolerance = 2) {
  const auto golden = goldenPath(name);
  if (std::getenv("DOLL_UPDATE_GOLDENS")) {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return {};
  }
  RgbaImage a, g;
  if (!readPng(actual, a)) return "cannot read " + actual.string();
  if (!readPng(golden, g)) return "no golden " + golden.string() + " (make goldens)";
  if (a.width != g.width || a.height != g.height)
    return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + ", golden " +
           std::to_string(g.width) + "x" + std::to_string(g.height);
  long long off = 0;
  int worst = 0, firstX = -1, firstY = -1;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    int d = std::abs(int(a.pixels[i]) - int(g.pixels[i]));
    if (d > tolerance) {
      if (off++ == 0) {
        firstX = static_cast<int>((i / 4) % a.width);
        firstY = static_cast<int>((i / 4) / a.width);
      }
      if (d > worst) worst = d;
    }
  }
  if (off == 0) return {};
  return std::to_string(off) + " channel values differ by more than " + std::to_string(tolerance) +
         " (worst " + std::to_string(worst) + ", first at " + std::to_string(firstX) + "," +
         std::to_string(firstY) + ") from " + golden.string();
}

// libFuzzer target: the art loader must turn any input into node definitions or a LoadError,
// never a crash, a hang or a sanitizer report; pictures that load must measure and draw.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "art/art_library.h"
#include "art/load_error.h"
#include "art/svg_picture.h"

namespace {

// librsvg may be slow on pathological drawings: keep each input cheap.
constexpr std::size_t kMaxInput = 64 * 1024;
constexpr int kMaxPictures = 4;
constexpr double kMaxRasterArea = 256.0 * 256.0;

void exercisePictures(const art::ArtLibrary& lib) {
  int budget = kMaxPictures;
  std::vector<const engine::NodeDef*> stack;
  for (const auto& r : lib.roots()) stack.push_back(&r);
  while (!stack.empty() && budget > 0) {
    const engine::NodeDef* d = stack.back();
    stack.pop_back();
    if (auto pic = std::dynamic_pointer_cast<const art::SvgPicture>(d->picture)) {
      --budget;
      engine::Rect b = pic->bounds();
      if (!b.empty() && b.w * b.h <= kMaxRasterArea) {
        art::SvgPicture::Raster r = pic->rasterize(1, 1);
        if (!r.bitmap.empty() &&
            r.bitmap.pixels.size() != static_cast<std::size_t>(r.bitmap.width) * r.bitmap.height)
          __builtin_trap();
      }
    }
    for (const auto& c : d->children) stack.push_back(&c);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return -1;  // keep it out of the corpus
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto lib = art::ArtLibrary::loadString(text, "fuzz.svg");
    if (!lib->roots().empty()) {
      const engine::NodeDef& first = lib->roots().front();
      if (lib->find(first.name) == nullptr && !first.name.empty()) __builtin_trap();
      try {
        lib->require({{first.name, true, 2}});
      } catch (const art::LoadError&) {
      }
    }
    exercisePictures(*lib);
  } catch (const art::LoadError& e) {
    if (e.line() < 1) __builtin_trap();  // every message names a line
  }
  return 0;
}

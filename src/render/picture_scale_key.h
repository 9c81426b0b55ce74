#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/picture.h"

namespace render {

// Folds `v` into the hash `h`.
inline std::size_t hashMix(std::size_t h, std::uint64_t v) {
  return h ^ (std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// A picture at one scale, as RasterCache::scaleKey makes it whole: how the cache and its shelf
// find what they keep of it.
struct PictureScaleKey {
  const engine::Picture* picture;
  std::int64_t sx, sy;
  bool operator==(const PictureScaleKey&) const = default;
};

struct PictureScaleKeyHash {
  std::size_t operator()(const PictureScaleKey& k) const {
    std::size_t h = std::hash<const void*>{}(k.picture);
    h = hashMix(h, static_cast<std::uint64_t>(k.sx));
    return hashMix(h, static_cast<std::uint64_t>(k.sy));
  }
};

}  // namespace render

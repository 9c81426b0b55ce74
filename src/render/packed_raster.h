#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/bitmap.h"
#include "render/int_rect.h"
#include "render/raster.h"

namespace render {

// A raster packed with LZ4, to be unpacked instead of drawn again. The art is flat fills with
// soft edges, which pack about twenty to one, and unpacking costs a small part of drawing:
// a few megabytes of these stand for tens of megabytes of rasters the cache has let go.
// Packed in blocks that unpack on their own, so that a large one is unpacked on several
// threads: most of its cost is the first touch of each page of fresh memory.
class PackedRaster {
 public:
  // Pixels of one block (a little under 256 KB, so that packing one needs no mapping of its own).
  static constexpr std::size_t kBlockPixels = std::size_t{60} * 1024;

  // Null when it does not pack to under half its size and is large: then drawing it again is
  // the cheaper way to keep it.
  static std::shared_ptr<const PackedRaster> pack(const Raster& raster);
  // A raster of its own with the same pixels, place, pieces and covered box as the one packed,
  // or null if the packed bytes do not unpack to them. Safe on any thread.
  RasterPtr unpack() const;

  // The same in steps: memory for the pixels, each block into it (on any threads, each block
  // once), then the raster made of it.
  std::size_t blocks() const { return blocks_.size(); }
  engine::Bitmap::Pixels memory() const;
  bool unpackBlock(std::size_t i, engine::Bitmap::Pixels& into) const;
  RasterPtr made(engine::Bitmap::Pixels pixels) const;

  // What it keeps.
  std::size_t bytes() const { return data_.size(); }
  // Where the packed raster's pixels lie, in its scaled local pixels.
  IntRect box() const { return {originX_, originY_, width_, height_}; }

 private:
  PackedRaster() = default;
  struct Block {
    std::size_t firstPixel, pixels;  // what it unpacks to
    std::size_t at, bytes;           // where it lies in data_
  };
  int width_ = 0, height_ = 0, originX_ = 0, originY_ = 0;
  std::optional<PieceLayout> layout_;
  IntRect opaque_;
  std::size_t pixels_ = 0;
  std::vector<Block> blocks_;
  std::vector<char> data_;
};

using PackedPtr = std::shared_ptr<const PackedRaster>;

}  // namespace render

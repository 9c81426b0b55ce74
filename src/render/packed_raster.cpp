#include "render/packed_raster.h"

#include <lz4.h>

#include <algorithm>
#include <memory>

namespace render {
namespace {

// Small rasters are kept packed however little they shrink: drawing one again costs far more.
constexpr std::size_t kAlwaysKeptBytes = std::size_t{64} * 1024;
// What a block of the art packs to, mostly: room on the stack for it.
constexpr int kSmallOut = 32 * 1024;

}  // namespace

std::shared_ptr<const PackedRaster> PackedRaster::pack(const Raster& raster) {
  const std::size_t count = raster.keptCount();
  if (count > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE) / 4) return nullptr;
  std::shared_ptr<PackedRaster> p(new PackedRaster);
  // A block packs into a small buffer on the stack; one that does not (little to pack) into
  // one that always holds it.
  char small[kSmallOut];
  std::unique_ptr<char[]> large;
  const int bound = LZ4_compressBound(static_cast<int>(kBlockPixels * 4));
  const char* from = reinterpret_cast<const char*>(raster.keptPixels());
  for (std::size_t first = 0; first < count; first += kBlockPixels) {
    const std::size_t n = std::min(kBlockPixels, count - first);
    const char* out = small;
    int got = LZ4_compress_default(from + first * 4, small, static_cast<int>(n * 4), kSmallOut);
    if (got <= 0) {
      if (!large) large.reset(new char[static_cast<std::size_t>(bound)]);
      out = large.get();
      got = LZ4_compress_default(from + first * 4, large.get(), static_cast<int>(n * 4), bound);
    }
    if (got <= 0) return nullptr;
    p->blocks_.push_back({first, n, p->data_.size(), static_cast<std::size_t>(got)});
    p->data_.insert(p->data_.end(), out, out + got);
  }
  if (p->data_.size() * 2 > count * 4 && count * 4 > kAlwaysKeptBytes) return nullptr;
  p->data_.shrink_to_fit();
  p->width_ = raster.width();
  p->height_ = raster.height();
  p->originX_ = raster.originX();
  p->originY_ = raster.originY();
  if (const PieceLayout* layout = raster.pieceLayout()) p->layout_ = *layout;
  p->opaque_ = raster.opaqueBox();
  p->pixels_ = count;
  return p;
}

engine::Bitmap::Pixels PackedRaster::memory() const {
  // Every pixel is written by the unpacking: none is set first.
  return engine::Bitmap::toOverwrite(static_cast<int>(pixels_), 1).pixels;
}

bool PackedRaster::unpackBlock(std::size_t i, engine::Bitmap::Pixels& into) const {
  if (i >= blocks_.size() || into.size() != pixels_) return false;
  const Block& b = blocks_[i];
  const int got =
      LZ4_decompress_safe(data_.data() + b.at, reinterpret_cast<char*>(into.data() + b.firstPixel),
                          static_cast<int>(b.bytes), static_cast<int>(b.pixels * 4));
  return got >= 0 && static_cast<std::size_t>(got) == b.pixels * 4;
}

RasterPtr PackedRaster::made(engine::Bitmap::Pixels pixels) const {
  if (pixels.size() != pixels_) return nullptr;
  if (layout_)
    return std::make_shared<Raster>(width_, height_, originX_, originY_, *layout_,
                                    std::move(pixels), opaque_);
  engine::Bitmap whole;
  whole.width = width_;
  whole.height = height_;
  whole.pixels = std::move(pixels);
  return std::make_shared<Raster>(std::move(whole), originX_, originY_, opaque_);
}

RasterPtr PackedRaster::unpack() const {
  engine::Bitmap::Pixels into = memory();
  for (std::size_t i = 0; i < blocks_.size(); ++i)
    if (!unpackBlock(i, into)) return nullptr;
  return made(std::move(into));
}

}  // namespace render

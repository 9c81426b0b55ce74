#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/bitmap.h"
#include "engine/color_transform.h"
#include "render/int_rect.h"

struct _cairo_surface;

namespace render {

// Where a mostly see-through raster keeps its pixels: per band of kBandRows rows, the columns
// that hold anything, split in two round a wide empty gap (the space between two strands of
// hair, an arm and the body), bands next to each other joined while that wastes little.
struct PieceLayout {
  static constexpr int kBandRows = 16;
  // Columns [x0, x1) of a band hold every pixel that is not 0 (none when x0 >= x1), and
  // columns [gap0, gap1) inside them none (gap0 >= gap1: no such gap).
  struct Band {
    int x0 = 0, x1 = 0, gap0 = 0, gap1 = 0;
  };
  std::vector<IntRect> rects;        // top to bottom, each of whole bands
  std::vector<std::size_t> offsets;  // where each one's pixels start in the buffer
  // Per band of rows: its pieces, left to right, -1 where there is none.
  std::vector<std::array<std::int32_t, 2>> bandPieces;
  std::size_t pixels = 0;

  // The layout for `bands` (one per kBandRows rows of a w x h raster), or nothing when keeping
  // it whole pays better: it is small, or the pieces would hold more than three quarters of it.
  static std::optional<PieceLayout> covering(const std::vector<Band>& bands, int w, int h);
  // The pieces holding row y, left to right, -1 where there is none.
  const std::array<std::int32_t, 2>& piecesAt(int y) const {
    return bandPieces[static_cast<std::size_t>(y / kBandRows)];
  }
};

// A picture drawn at one scale, premultiplied ARGB32, whose top-left pixel lies at
// (originX, originY) in the node's scaled local pixels. Immutable once made; a display list
// holds it by shared pointer, so a raster in use is never freed under it.
//
// A raster mostly see-through (a zoomed part, a strand of hair over a tall frame) keeps only
// what it covers: per band of rows, the columns from its first to its last drawn pixel, as
// pieces in one buffer. Every pixel left out is 0, which adds nothing when blended OVER, so it
// draws the same as the whole one.
class Raster {
 public:
  // A rectangle of the raster's pixels that is kept: rows of rect.w pixels one after another.
  struct Piece {
    IntRect rect;
    const std::uint32_t* pixels = nullptr;
    _cairo_surface* surface = nullptr;
  };
  // Kept pixels of one row: pixels[x - x0] for x0 <= x < x1.
  struct Run {
    int x0 = 0, x1 = 0;
    const std::uint32_t* pixels = nullptr;
  };
  // The kept pixels of one row, in up to two runs left to right (an unused one is empty); every
  // other pixel is 0.
  struct Row {
    Run runs[2];
  };
  static constexpr int kBandRows = PieceLayout::kBandRows;

  // `sameAlpha`: a raster whose alpha channel this one shares (a tint that keeps alpha), so
  // what is known about its coverage need not be worked out again.
  Raster(engine::Bitmap bitmap, int originX, int originY, const Raster* sameAlpha = nullptr);
  using Box = IntRect;
  // With its fully covered rectangle known already (a resized copy of another raster); kept
  // whole.
  Raster(engine::Bitmap bitmap, int originX, int originY, const Box& opaque);
  // Kept in `layout`'s pieces, whose pixels `packed` holds one after another.
  Raster(int width, int height, int originX, int originY, const PieceLayout& layout,
         engine::Bitmap::Pixels packed, const Box& opaque);
  ~Raster();
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  // Every pixel. A raster kept in pieces makes this once, on the first call, and holds it
  // beside them: for checks and tests, not for drawing.
  const engine::Bitmap& bitmap() const;
  int width() const { return width_; }
  int height() const { return height_; }
  int originX() const { return originX_; }
  int originY() const { return originY_; }
  // Whether only what it covers is kept.
  bool inPieces() const { return inPieces_; }
  // What is kept, top to bottom; a whole raster is one piece.
  const std::vector<Piece>& pieces() const { return pieces_; }
  // A rectangle (in raster pixels) where every pixel is fully covered: there the compositor
  // copies instead of blending, and skips what lies beneath. Empty when there is no big one.
  const Box& opaqueBox() const { return opaque_; }
  bool opaque() const {
    return opaque_.w == width_ && opaque_.h == height_ && width_ > 0 && height_ > 0;
  }
  std::uint32_t pixelAt(int x, int y) const {
    if (!inPieces_) return whole_.at(x, y);
    for (const Run& r : row(y).runs)
      if (x >= r.x0 && x < r.x1) return r.pixels[x - r.x0];
    return 0u;
  }
  std::uint8_t alphaAt(int x, int y) const {
    return static_cast<std::uint8_t>(pixelAt(x, y) >> 24);
  }
  Row row(int y) const {
    Row out;
    if (!inPieces_) {
      out.runs[0] = {0, width_, whole_.pixels.data() + static_cast<std::size_t>(y) * width_};
      return out;
    }
    const std::array<std::int32_t, 2>& at = layout_.piecesAt(y);
    for (int i = 0; i < 2; ++i)
      if (at[i] >= 0) {
        const Piece& p = pieces_[static_cast<std::size_t>(at[i])];
        out.runs[i] = {p.rect.x, p.rect.right(),
                       p.pixels + static_cast<std::size_t>(y - p.rect.y) * p.rect.w};
      }
    return out;
  }
  // Every kept pixel, one piece after another (a whole raster: its rows): keptCount() of them.
  const std::uint32_t* keptPixels() const {
    return inPieces_ ? packed_.data() : whole_.pixels.data();
  }
  std::size_t keptCount() const { return inPieces_ ? packed_.size() : whole_.pixels.size(); }
  // Where its pieces lie, or null when it is kept whole.
  const PieceLayout* pieceLayout() const { return inPieces_ ? &layout_ : nullptr; }
  // The bytes of pixels it keeps (the same for its whole life in a cache).
  std::size_t bytes() const { return bytes_; }
  // Bytes of pixels held by every raster alive in the process, wherever it is kept (the cache,
  // a frame's list, a stand-in, drawn ahead): what memory bounds are checked against.
  static std::size_t liveBytes() { return live_.load(std::memory_order_relaxed); }
  // Unique for the process's lifetime: a frame remembers the rasters it drew by this, without
  // keeping them alive.
  std::uint64_t id() const { return id_; }

 private:
  friend std::shared_ptr<const Raster> tintedCopy(const Raster& base,
                                                  const engine::ColorTransform& t);
  friend std::shared_ptr<const Raster> tintedInstead(std::shared_ptr<const Raster> base,
                                                     const engine::ColorTransform& t);
  struct SameLayout {};
  // Pieces where `like` has them, their pixels not set yet.
  Raster(SameLayout, const Raster& like);
  void tint(const engine::ColorTransform& t);
  // Takes `whole` as it is, or in pieces when they hold much less: where `layout` has them
  // (its coverage is the same), or where a scan finds them. `knownOpaque`: the covered box.
  void keep(engine::Bitmap whole, const Box* knownOpaque, const Raster* layout);
  void packFrom(const engine::Bitmap& whole, const PieceLayout& layout);
  void piecesOver(const PieceLayout& layout);
  void makeSurfaces();
  void dropSurfaces();
  engine::Bitmap wholeCopy() const;
  void setBytes(std::size_t n);

  static std::atomic<std::size_t> live_;
  static std::atomic<std::uint64_t> nextId_;
  std::uint64_t id_ = nextId_.fetch_add(1, std::memory_order_relaxed);
  int width_ = 0, height_ = 0;
  int originX_, originY_;
  bool inPieces_ = false;
  engine::Bitmap whole_;           // every pixel, unless kept in pieces
  engine::Bitmap::Pixels packed_;  // the pieces' pixels, one after another
  std::vector<Piece> pieces_;
  PieceLayout layout_;  // in pieces: where they lie
  Box opaque_;
  std::size_t bytes_ = 0;
  mutable std::mutex viewMutex_;
  mutable std::unique_ptr<engine::Bitmap> view_;  // bitmap() of a raster kept in pieces
};

using RasterPtr = std::shared_ptr<const Raster>;

// `base` with `t` applied, a raster of its own (the same place, the same coverage when `t`
// keeps alpha). Safe on any thread.
RasterPtr tintedCopy(const Raster& base, const engine::ColorTransform& t);
// The same, but when nothing else holds `base` (the cache let it go) its own pixels are
// tinted, under a new id, instead of a copy made beside them.
RasterPtr tintedInstead(RasterPtr base, const engine::ColorTransform& t);

}  // namespace render

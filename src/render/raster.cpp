#include "render/raster.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/row_bands.h"
#include "render/color_transform_apply.h"

namespace render {
namespace {

// Below this many pixels a band costs more in threads than it saves.
constexpr int kTintBandPixels = 256 * 1024;
constexpr int kMaxTintBands = 4;
// Pieces pay for their bookkeeping and their blends from this size, and where they keep at most
// three quarters of the pixels.
constexpr long long kMinPiecesPixels = 32LL * 1024;
// Bands next to each other share one piece while it stays this close to their own spans: fewer
// pieces are fewer blends to start.
constexpr long long kMergeSlackEighths = 1;

using Band = PieceLayout::Band;

// Below this many columns a gap is not worth a second piece, nor below an eighth of the band.
constexpr int kMinGap = 16;

// [x0, x1) of a band, and inside it the widest run of columns marked 0 in `held`.
Band bandOver(const std::uint8_t* held, int x0, int x1) {
  Band b{x0, x1, 0, 0};
  for (int x = x0; x < x1;) {
    if (held[x]) {
      ++x;
      continue;
    }
    const int from = x;
    while (x < x1 && !held[x]) ++x;
    if (x - from > b.gap1 - b.gap0) b.gap0 = from, b.gap1 = x;
  }
  return b;
}

// A large fully covered rectangle inside the raster: the whole of it, or what remains after
// peeling off, one at a time, the edge row or column with the most uncovered pixels until none
// is left inside. Not the largest possible, but it finds the body of a backdrop whose outline
// spills past its edges. With `bands`, also where each band of rows holds anything, from the
// same pass.
Raster::Box opaqueInterior(const engine::Bitmap& b, std::vector<Band>* bands) {
  const int w = b.width, h = b.height;
  if (b.empty()) return {};
  constexpr int kRows = PieceLayout::kBandRows;
  std::vector<int> rowBad(static_cast<std::size_t>(h), 0), colBad(static_cast<std::size_t>(w), 0);
  std::vector<std::uint8_t> held;
  if (bands) {
    bands->assign(static_cast<std::size_t>((h + kRows - 1) / kRows), Band{});
    held.assign(static_cast<std::size_t>(w), 0);
  }
  std::size_t bad = 0;
  int* const cols = colBad.data();
  std::uint8_t* const on = held.data();
  int bandX0 = w, bandX1 = 0;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = b.pixels.data() + static_cast<std::size_t>(y) * w;
    int n = 0;
    // Branch-free, so that it vectorizes: alpha is the top byte.
    if (bands) {
      // And the columns holding anything, per band: its gaps are where none of its rows does.
      for (int x = 0; x < w; ++x) {
        const int notFull = row[x] < 0xFF000000u ? 1 : 0;
        cols[x] += notFull;
        n += notFull;
        on[x] |= row[x] != 0 ? 1 : 0;
      }
    } else {
      for (int x = 0; x < w; ++x) {
        const int notFull = row[x] < 0xFF000000u ? 1 : 0;
        cols[x] += notFull;
        n += notFull;
      }
    }
    rowBad[y] = n;
    bad += static_cast<std::size_t>(n);
    if (bands) {
      int l = 0, r = w;
      while (l < w && row[l] == 0) ++l;
      while (r > l && row[r - 1] == 0) --r;
      if (l < r) bandX0 = std::min(bandX0, l), bandX1 = std::max(bandX1, r);
      if ((y + 1) % kRows == 0 || y + 1 == h) {
        if (bandX0 < bandX1) {
          (*bands)[static_cast<std::size_t>(y / kRows)] = bandOver(on, bandX0, bandX1);
          std::fill(on + bandX0, on + bandX1, std::uint8_t{0});
        }
        bandX0 = w, bandX1 = 0;
      }
    }
  }
  if (bad == 0) return {0, 0, w, h};
  if (bad * 2 > b.pixels.size()) return {};  // mostly see-through: not worth it
  int l = 0, r = w, t = 0, bo = h;
  while (bad > 0 && l < r && t < bo) {
    const int worst = std::max({rowBad[t], rowBad[bo - 1], colBad[l], colBad[r - 1]});
    if (worst == rowBad[t] || worst == rowBad[bo - 1]) {
      const int y = worst == rowBad[t] ? t++ : --bo;
      for (int x = l; x < r; ++x)
        if ((b.at(x, y) >> 24) != 0xFF) --colBad[x], --bad;
    } else {
      const int x = worst == colBad[l] ? l++ : --r;
      for (int y = t; y < bo; ++y)
        if ((b.at(x, y) >> 24) != 0xFF) --rowBad[y], --bad;
    }
  }
  if (l >= r || t >= bo) return {};
  return {l, t, r - l, bo - t};
}

bool keepsAlpha(const engine::ColorTransform& t) {
  return t.alphaMultiplier == 1.0 && t.alphaOffset == 0.0;
}

// Whether `t` leaves a pixel that is 0 at 0: pixels left out of pieces then stay right.
bool keepsNothingAtNothing(const engine::ColorTransform& t) {
  const std::uint32_t zero = 0;
  std::uint32_t out = 1;
  applyColorTransform(&zero, &out, 1, t);
  return out == 0;
}

// `t` applied to n pixels of `src` into `dst` (which may be `src`); many of them (a zoomed part)
// in bands side by side.
void tintPixels(const std::uint32_t* src, std::uint32_t* dst, std::size_t n,
                const engine::ColorTransform& t) {
  constexpr std::size_t kChunk = 1024;
  const int chunks = static_cast<int>((n + kChunk - 1) / kChunk);
  engine::inRowBands(chunks, kTintBandPixels / static_cast<int>(kChunk), kMaxTintBands,
                     [&](const engine::RowBand& b) {
                       const std::size_t at = static_cast<std::size_t>(b.y0) * kChunk;
                       const std::size_t end = std::min(n, static_cast<std::size_t>(b.y1) * kChunk);
                       applyColorTransform(src + at, dst + at, end - at, t);
                     });
}

}  // namespace

std::optional<PieceLayout> PieceLayout::covering(const std::vector<Band>& bands, int w, int h) {
  if (static_cast<long long>(w) * h < kMinPiecesPixels) return std::nullopt;
  PieceLayout out;
  std::vector<std::uint8_t> side;  // of each piece: 0 left (or alone), 1 right
  // The pieces the last band went into, and what their bands would hold alone. A band joins
  // them only when split alike, both sides at once: the two sides of a chain then cover the
  // same rows, and never overlap while the left one ends before the right one starts.
  int open = 0;
  std::array<std::size_t, 2> last{};
  std::array<long long, 2> own{};
  for (int y0 = 0, b = 0; y0 < h; y0 += kBandRows, ++b) {
    const int y1 = std::min(h, y0 + kBandRows);
    const Band& c = bands[static_cast<std::size_t>(b)];
    if (c.x0 >= c.x1) {
      open = 0;
      continue;
    }
    const int gap = c.gap1 - c.gap0;
    const bool split = gap >= kMinGap && gap * 8 >= c.x1 - c.x0;
    const int n = split ? 2 : 1;
    std::array<IntRect, 2> parts{};
    if (split) {
      parts[0] = {c.x0, y0, c.gap0 - c.x0, y1 - y0};
      parts[1] = {c.gap1, y0, c.x1 - c.gap1, y1 - y0};
    } else {
      parts[0] = {c.x0, y0, c.x1 - c.x0, y1 - y0};
    }
    bool join = open == n && out.rects[last[0]].bottom() == y0;
    std::array<IntRect, 2> joined{};
    for (int i = 0; join && i < n; ++i) {
      joined[i] = out.rects[last[i]].united(parts[i]);
      join = joined[i].area() * 8 <= (own[i] + parts[i].area()) * (8 + kMergeSlackEighths);
    }
    if (join && n == 2) join = joined[0].right() <= joined[1].x;
    for (int i = 0; i < n; ++i) {
      if (join) {
        out.rects[last[i]] = joined[i];
        own[i] += parts[i].area();
      } else {
        last[i] = out.rects.size();
        out.rects.push_back(parts[i]);
        side.push_back(static_cast<std::uint8_t>(i));
        own[i] = parts[i].area();
      }
    }
    open = n;
  }
  out.bandPieces.assign(static_cast<std::size_t>((h + kBandRows - 1) / kBandRows), {-1, -1});
  for (std::size_t k = 0; k < out.rects.size(); ++k) {
    const IntRect& r = out.rects[k];
    out.offsets.push_back(out.pixels);
    out.pixels += static_cast<std::size_t>(r.area());
    for (int b = r.y / kBandRows; b * kBandRows < r.bottom(); ++b)
      out.bandPieces[static_cast<std::size_t>(b)][side[k]] = static_cast<std::int32_t>(k);
  }
  if (static_cast<long long>(out.pixels) * 4 > static_cast<long long>(w) * h * 3)
    return std::nullopt;
  return out;
}

std::atomic<std::size_t> Raster::live_{0};
std::atomic<std::uint64_t> Raster::nextId_{1};

Raster::Raster(engine::Bitmap bitmap, int originX, int originY, const Raster* sameAlpha)
    : originX_(originX), originY_(originY) {
  keep(std::move(bitmap), sameAlpha ? &sameAlpha->opaqueBox() : nullptr, sameAlpha);
}

Raster::Raster(engine::Bitmap bitmap, int originX, int originY, const Box& opaque)
    : originX_(originX), originY_(originY) {
  width_ = bitmap.width;
  height_ = bitmap.height;
  whole_ = std::move(bitmap);
  opaque_ = opaque;
  makeSurfaces();
  setBytes(whole_.pixels.size() * 4);
}

Raster::Raster(int width, int height, int originX, int originY, const PieceLayout& layout,
               engine::Bitmap::Pixels packed, const Box& opaque)
    : width_(width),
      height_(height),
      originX_(originX),
      originY_(originY),
      packed_(std::move(packed)),
      opaque_(opaque) {
  piecesOver(layout);
  makeSurfaces();
  setBytes(packed_.size() * 4);
}

Raster::Raster(SameLayout, const Raster& like)
    : width_(like.width_),
      height_(like.height_),
      originX_(like.originX_),
      originY_(like.originY_),
      opaque_(like.opaque_) {
  if (like.inPieces_) {
    packed_.resize(like.packed_.size());  // not cleared: about to be written whole
    piecesOver(like.layout_);
  } else {
    whole_ = engine::Bitmap::toOverwrite(width_, height_);
  }
  makeSurfaces();
  setBytes(like.bytes_);
}

Raster::~Raster() {
  dropSurfaces();
  live_.fetch_sub(bytes_ + (view_ ? view_->pixels.size() * 4 : 0), std::memory_order_relaxed);
}

void Raster::keep(engine::Bitmap whole, const Box* knownOpaque, const Raster* layout) {
  width_ = whole.width;
  height_ = whole.height;
  std::optional<PieceLayout> pieces;
  if (layout) {
    if (layout->inPieces_) pieces = layout->layout_;
    opaque_ = *knownOpaque;
  } else if (static_cast<long long>(width_) * height_ >= kMinPiecesPixels) {
    std::vector<Band> bands;
    opaque_ = opaqueInterior(whole, &bands);
    if (!opaque()) pieces = PieceLayout::covering(bands, width_, height_);
  } else {
    opaque_ = knownOpaque ? *knownOpaque : opaqueInterior(whole, nullptr);
  }
  if (pieces) {
    packFrom(whole, *pieces);
    whole = engine::Bitmap{};  // its pixels go at once
  } else {
    whole_ = std::move(whole);
  }
  makeSurfaces();
  setBytes((inPieces_ ? packed_.size() : whole_.pixels.size()) * 4);
}

void Raster::packFrom(const engine::Bitmap& whole, const PieceLayout& layout) {
  packed_.resize(layout.pixels);  // not cleared: every pixel is copied in below
  std::uint32_t* at = packed_.data();
  for (const IntRect& r : layout.rects)
    for (int y = r.y; y < r.bottom(); ++y, at += r.w)
      std::memcpy(at, whole.pixels.data() + static_cast<std::size_t>(y) * whole.width + r.x,
                  static_cast<std::size_t>(r.w) * 4);
  piecesOver(layout);
}

void Raster::piecesOver(const PieceLayout& layout) {
  layout_ = layout;
  pieces_.clear();
  for (std::size_t k = 0; k < layout_.rects.size(); ++k)
    pieces_.push_back({layout_.rects[k], packed_.data() + layout_.offsets[k], nullptr});
  inPieces_ = true;
}

void Raster::makeSurfaces() {
  if (!inPieces_) {
    pieces_.clear();
    if (!whole_.empty())
      pieces_.push_back({{0, 0, width_, height_}, whole_.pixels.data(), nullptr});
  }
  for (Piece& p : pieces_) {
    p.surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(p.pixels)), CAIRO_FORMAT_ARGB32,
        p.rect.w, p.rect.h, p.rect.w * 4);
  }
}

void Raster::dropSurfaces() {
  for (Piece& p : pieces_) {
    if (p.surface) cairo_surface_destroy(p.surface);
    p.surface = nullptr;
  }
}

void Raster::setBytes(std::size_t n) {
  live_.fetch_add(n, std::memory_order_relaxed);
  live_.fetch_sub(bytes_, std::memory_order_relaxed);
  bytes_ = n;
}

engine::Bitmap Raster::wholeCopy() const {
  if (!inPieces_) return whole_;
  engine::Bitmap out(width_, height_);
  for (const Piece& p : pieces_)
    for (int y = 0; y < p.rect.h; ++y)
      std::memcpy(&out.at(p.rect.x, p.rect.y + y),
                  p.pixels + static_cast<std::size_t>(y) * p.rect.w,
                  static_cast<std::size_t>(p.rect.w) * 4);
  return out;
}

const engine::Bitmap& Raster::bitmap() const {
  if (!inPieces_) return whole_;
  const std::lock_guard<std::mutex> lock(viewMutex_);
  if (!view_) {
    view_ = std::make_unique<engine::Bitmap>(wholeCopy());
    live_.fetch_add(view_->pixels.size() * 4, std::memory_order_relaxed);
  }
  return *view_;
}

RasterPtr tintedCopy(const Raster& base, const engine::ColorTransform& t) {
  if (base.inPieces_ && !keepsNothingAtNothing(t)) {
    // What was left out shows now: a whole raster.
    engine::Bitmap all = base.wholeCopy();
    tintPixels(all.pixels.data(), all.pixels.data(), all.pixels.size(), t);
    return std::make_shared<Raster>(std::move(all), base.originX(), base.originY());
  }
  std::shared_ptr<Raster> out(new Raster(Raster::SameLayout{}, base));
  const engine::Bitmap::Pixels& from = base.inPieces_ ? base.packed_ : base.whole_.pixels;
  engine::Bitmap::Pixels& to = out->inPieces_ ? out->packed_ : out->whole_.pixels;
  tintPixels(from.data(), to.data(), from.size(), t);
  if (!keepsAlpha(t)) {
    out->opaque_ = out->inPieces_ ? opaqueInterior(out->wholeCopy(), nullptr)
                                  : opaqueInterior(out->whole_, nullptr);
  }
  return out;
}

void Raster::tint(const engine::ColorTransform& t) {
  if (view_) {
    live_.fetch_sub(view_->pixels.size() * 4, std::memory_order_relaxed);
    view_.reset();
  }
  if (inPieces_ && !keepsNothingAtNothing(t)) {
    // What was left out shows now: kept whole, or in pieces of the new coverage.
    engine::Bitmap all = wholeCopy();
    tintPixels(all.pixels.data(), all.pixels.data(), all.pixels.size(), t);
    dropSurfaces();
    pieces_.clear();
    layout_ = PieceLayout{};
    packed_ = engine::Bitmap::Pixels();
    inPieces_ = false;
    keep(std::move(all), nullptr, nullptr);
  } else {
    engine::Bitmap::Pixels& px = inPieces_ ? packed_ : whole_.pixels;
    tintPixels(px.data(), px.data(), px.size(), t);
    for (Piece& p : pieces_)
      if (p.surface) cairo_surface_mark_dirty(p.surface);
    if (!keepsAlpha(t))
      opaque_ = inPieces_ ? opaqueInterior(wholeCopy(), nullptr) : opaqueInterior(whole_, nullptr);
  }
  // Other pixels: a frame that showed the plain raster must not take them for the same.
  id_ = nextId_.fetch_add(1, std::memory_order_relaxed);
}

RasterPtr tintedInstead(RasterPtr base, const engine::ColorTransform& t) {
  if (!base) return nullptr;
  if (base.use_count() != 1) return tintedCopy(*base, t);
  // Made as a non-const Raster, held nowhere else: its pixels are this one's.
  const_cast<Raster&>(*base).tint(t);
  return base;
}

}  // namespace render

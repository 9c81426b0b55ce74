#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "render/raster_cache.h"

namespace render {

// A clip in the new scale's pixels, the raster's origin included.
struct Clip {
  double x0 = -1e18, y0 = -1e18, x1 = 1e18, y1 = 1e18;
};

// A resize by repeating or dropping pixels, filled in bands of rows that threads share.
class NearestResize {
 public:
  NearestResize(const Raster& src, double fx, double fy, const Clip& clip) : src_(src) {
    const int sw = src.width(), sh = src.height();
    if (sw <= 0 || sh <= 0 || !(fx > 0) || !(fy > 0) || !std::isfinite(fx) || !std::isfinite(fy))
      return;
    valid_ = true;
    fx_ = fx;
    fy_ = fy;
    const double fullX0 = std::floor(src.originX() * fx), fullY0 = std::floor(src.originY() * fy);
    const double fullX1 = std::ceil((src.originX() + sw) * fx);
    const double fullY1 = std::ceil((src.originY() + sh) * fy);
    const double cx0 = std::max(fullX0, std::floor(clip.x0));
    const double cy0 = std::max(fullY0, std::floor(clip.y0));
    const double cx1 = std::min(fullX1, std::ceil(clip.x1));
    const double cy1 = std::min(fullY1, std::ceil(clip.y1));
    if (!(cx1 > cx0) || !(cy1 > cy0) || (cx1 - cx0) * (cy1 - cy0) > kMaxPixels) {
      // Nothing on the screen: an empty raster where the picture would begin.
      ox_ = static_cast<int>(std::clamp(fullX0, -1e9, 1e9));
      oy_ = static_cast<int>(std::clamp(fullY0, -1e9, 1e9));
      w_ = h_ = 1;
      blank_ = true;
      return;
    }
    ox_ = static_cast<int>(cx0);
    oy_ = static_cast<int>(cy0);
    w_ = static_cast<int>(cx1 - cx0);
    h_ = static_cast<int>(cy1 - cy0);
    col_.resize(static_cast<std::size_t>(w_));
    for (int i = 0; i < w_; ++i)
      col_[i] =
          std::clamp(static_cast<int>(std::floor((ox_ + i + 0.5) / fx)) - src.originX(), 0, sw - 1);
    // A source kept in pieces gives a resize kept in pieces, where that pays too.
    if (src.inPieces()) {
      constexpr int kRows = PieceLayout::kBandRows;
      std::vector<PieceLayout::Band> bands(static_cast<std::size_t>((h_ + kRows - 1) / kRows));
      std::vector<std::pair<int, int>> held;  // the columns each row of a band keeps
      for (int y0 = 0; y0 < h_; y0 += kRows) {
        held.clear();
        for (int y = y0, last = -1; y < std::min(h_, y0 + kRows); ++y) {
          const int sr = sourceRow(y);
          if (sr == last) continue;
          last = sr;
          for (const Raster::Run& run : src.row(sr).runs)
            if (const auto c = columnsOf(run); c.first < c.second) held.push_back(c);
        }
        bands[static_cast<std::size_t>(y0 / kRows)] = bandOf(held);
      }
      pieces_ = PieceLayout::covering(bands, w_, h_);
    }
  }

  bool valid() const { return valid_; }
  int height() const { return blank_ ? 0 : h_; }
  int width() const { return w_; }

  void fillRows(int y0, int y1) {
    // Every row is written, by one band or another.
    std::call_once(allocated_, [this] { allocate(); });
    // Per piece of a row (whole: the row itself), the source row it was filled from.
    int lastRow[2] = {-1, -1};
    std::uint32_t* last[2] = {nullptr, nullptr};
    for (int y = y0; y < y1; ++y) {
      const int sr = sourceRow(y);
      const Raster::Row row = src_.row(sr);
      for (int side = 0; side < 2; ++side) {
        // Where this part of row y is kept: its columns [x0, x0 + n).
        int x0 = 0, n = w_;
        std::uint32_t* d;
        if (pieces_) {
          const std::int32_t k = pieces_->piecesAt(y)[side];
          if (k < 0) continue;  // nothing kept there
          const IntRect& p = pieces_->rects[static_cast<std::size_t>(k)];
          x0 = p.x;
          n = p.w;
          d = packed_.data() + pieces_->offsets[static_cast<std::size_t>(k)] +
              static_cast<std::size_t>(y - p.y) * p.w;
          if (y == p.y) last[side] = nullptr;  // a piece of its own: no row above to repeat
        } else {
          if (side == 1) break;
          d = out_.pixels.data() + static_cast<std::size_t>(y) * w_;
        }
        if (sr == lastRow[side] && last[side]) {
          std::memcpy(d, last[side], static_cast<std::size_t>(n) * 4);
          last[side] = d;
          continue;
        }
        // The columns mapped from what the source row keeps; the others are 0.
        int at = x0;
        for (const Raster::Run& run : row.runs) {
          const auto [c0, c1] = columnsOf(run);
          const int i0 = std::clamp(c0, at, x0 + n), i1 = std::clamp(c1, i0, x0 + n);
          std::fill(d + (at - x0), d + (i0 - x0), 0u);
          for (int i = i0; i < i1; ++i) d[i - x0] = run.pixels[col_[i] - run.x0];
          at = i1;
        }
        std::fill(d + (at - x0), d + n, 0u);
        lastRow[side] = sr;
        last[side] = d;
      }
    }
  }

  RasterPtr finish() {
    if (!valid_) return nullptr;
    if (blank_) return std::make_shared<Raster>(engine::Bitmap(1, 1), ox_, oy_, Raster::Box{});
    std::call_once(allocated_, [this] {
      allocate();
      std::fill(out_.pixels.begin(), out_.pixels.end(), 0u);
      std::fill(packed_.begin(), packed_.end(), 0u);
    });
    // The covered rectangle, resized with the pixels and a pixel in from each side to be safe.
    Raster::Box box;
    if (const Raster::Box& b = src_.opaqueBox(); b.w > 2 && b.h > 2) {
      const int l = static_cast<int>(std::ceil((src_.originX() + b.x + 1) * fx_)) - ox_;
      const int r = static_cast<int>(std::floor((src_.originX() + b.x + b.w - 1) * fx_)) - ox_;
      const int t = static_cast<int>(std::ceil((src_.originY() + b.y + 1) * fy_)) - oy_;
      const int bo = static_cast<int>(std::floor((src_.originY() + b.y + b.h - 1) * fy_)) - oy_;
      const int cl = std::max(0, l), ct = std::max(0, t);
      if (std::min(w_, r) > cl && std::min(h_, bo) > ct)
        box = {cl, ct, std::min(w_, r) - cl, std::min(h_, bo) - ct};
    }
    if (pieces_)
      return std::make_shared<Raster>(w_, h_, ox_, oy_, *pieces_, std::move(packed_), box);
    return std::make_shared<Raster>(std::move(out_), ox_, oy_, box);
  }

 private:
  int sourceRow(int y) const {
    return std::clamp(static_cast<int>(std::floor((oy_ + y + 0.5) / fy_)) - src_.originY(), 0,
                      src_.height() - 1);
  }
  // The columns [i0, i1) whose source pixels `run` keeps: `col_` never goes down, so they are
  // one run.
  std::pair<int, int> columnsOf(const Raster::Run& run) const {
    if (run.x0 >= run.x1) return {0, 0};
    const auto i0 = std::lower_bound(col_.begin(), col_.end(), run.x0) - col_.begin();
    const auto i1 = std::lower_bound(col_.begin(), col_.end(), run.x1) - col_.begin();
    return {static_cast<int>(i0), static_cast<int>(std::max(i0, i1))};
  }
  // The band that keeps the columns `held` (runs of its rows): from the first to the last, and
  // the widest gap between them that none of them covers.
  static PieceLayout::Band bandOf(std::vector<std::pair<int, int>>& held) {
    PieceLayout::Band b;
    if (held.empty()) return b;
    std::sort(held.begin(), held.end());
    b.x0 = held.front().first;
    int reach = held.front().second;
    for (const auto& [from, to] : held) {
      if (from > reach && from - reach > b.gap1 - b.gap0) b.gap0 = reach, b.gap1 = from;
      reach = std::max(reach, to);
    }
    b.x1 = reach;
    return b;
  }
  void allocate() {
    if (pieces_)
      packed_.resize(pieces_->pixels);  // not cleared: every kept row is written
    else
      out_ = engine::Bitmap::toOverwrite(w_, h_);
  }

  static constexpr double kMaxPixels = engine::kMaxBitmapPixels;  // as the art allows a raster
  const Raster& src_;
  bool valid_ = false, blank_ = false;
  double fx_ = 1, fy_ = 1;
  int ox_ = 0, oy_ = 0, w_ = 0, h_ = 0;
  std::vector<int> col_;
  std::once_flag allocated_;
  std::optional<PieceLayout> pieces_;
  engine::Bitmap out_;             // kept whole
  engine::Bitmap::Pixels packed_;  // or in pieces_
};

// `src` drawn at `fx` x `fy` times its scale by repeating or dropping pixels: cheap, blocky.
// Only the part inside `clip` is made; nothing of it leaves a 1 x 1 transparent raster.
RasterPtr resampleNearest(const Raster& src, double fx, double fy, const Clip& clip = {});

}  // namespace render

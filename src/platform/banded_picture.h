#pragma once

#include <cstdint>

namespace platform {

// A picture too large to hold whole: it draws any band of its rows on request, on any thread,
// several bands side by side, so whoever stores it holds a few bands at a time.
class BandedPicture {
 public:
  virtual ~BandedPicture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Whether it has transparent pixels worth keeping (stored as RGBA, else RGB).
  virtual bool alpha() const = 0;
  // Rows [y0, y0 + rows) into `out`, width() premultiplied ARGB32 pixels a row. False when a
  // part could not be drawn (what it covers is then left out).
  virtual bool drawRows(int y0, int rows, std::uint32_t* out) const = 0;
};

}  // namespace platform

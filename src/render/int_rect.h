#pragma once

#include <algorithm>

namespace render {

// A whole pixel's place.
struct IntPoint {
  int x = 0, y = 0;
};

// Whole-pixel rectangle: in a target's pixels, or in a raster's scaled local pixels. Empty
// when either side is not positive. The arithmetic is widened, so that rectangles far off
// (a node placed at the edge of what the renderer keeps exact) still meet correctly.
struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  IntRect intersected(const IntRect& o) const {
    const long long l = std::max(x, o.x), t = std::max(y, o.y);
    const long long r = std::min(0LL + x + w, 0LL + o.x + o.w);
    const long long b = std::min(0LL + y + h, 0LL + o.y + o.h);
    if (r <= l || b <= t) return {};
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
            static_cast<int>(b - t)};
  }
  bool intersects(const IntRect& o) const { return !intersected(o).empty(); }
  // An empty rectangle lies in any.
  bool contains(const IntRect& o) const {
    return o.empty() || (o.x >= x && o.y >= y && 0LL + o.x + o.w <= 0LL + x + w &&
                         0LL + o.y + o.h <= 0LL + y + h);
  }
  bool contains(int px, int py) const {
    return px >= x && py >= y && 0LL + px < 0LL + x + w && 0LL + py < 0LL + y + h;
  }
  IntRect united(const IntRect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  // Grown by `m` on every side.
  IntRect outset(int m) const { return {x - m, y - m, w + 2 * m, h + 2 * m}; }
  bool operator==(const IntRect&) const = default;
};

}  // namespace render

#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Axis-aligned rectangle in some node's units. Empty when either side is not positive.
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  bool contains(double px, double py) const {
    return px >= x && py >= y && px < x + w && py < y + h;
  }
  // Union that ignores empty operands.
  Rect united(const Rect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
  }
  bool operator==(const Rect&) const = default;
};

// Placement of a node in its parent: p_parent = offset + scale * p_local.
// Only translation and per-axis scale exist in this scene model.
struct Placement {
  double x = 0, y = 0, scaleX = 1, scaleY = 1;

  Rect apply(const Rect& r) const {
    double ax = x + scaleX * r.x, bx = x + scaleX * r.right();
    double ay = y + scaleY * r.y, by = y + scaleY * r.bottom();
    return {std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay)};
  }
  // this ∘ inner: first inner, then this.
  Placement then(const Placement& outer) const {
    return {outer.x + outer.scaleX * x, outer.y + outer.scaleY * y, outer.scaleX * scaleX,
            outer.scaleY * scaleY};
  }
  bool operator==(const Placement&) const = default;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/color_transform.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "render/int_rect.h"

namespace render {

// Where a picture of any size lies over the screen: picture pixel = (screen point - (x, y)) *
// scale, `width` x `height` pixels of it.
struct ExportFrame {
  double x = 0, y = 0, scale = 1;
  int width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// The frame in which `area` (screen pixels) fills a picture `height` pixels tall, its width
// following the area's shape. Empty when the area has no size.
ExportFrame frameFilling(const engine::Rect& area, int height);
// The frame in which `ink` with a margin of `margin` times its height on every side is
// `height` pixels tall, its pixel grid that of frameFilling(grid, height'), for the same scale:
// what lies under both frames lands on the same pixels, a whole number of them apart.
ExportFrame frameAround(const engine::Rect& ink, double margin, const engine::Rect& grid,
                        int height);
// What the pictures that show under `node` cover, in screen pixels (empty when nothing).
engine::Rect shownInk(const engine::Node& node);

// A picture of some nodes of the scene as they show now, drawn from the art at the frame's
// scale (never a raster scaled up or down), a band of rows at a time so that memory does not
// grow with the picture: each picture drawn by librsvg for the rows asked only, its node's
// tint applied as the compositor applies it, blended over what lies beneath at whole-pixel
// offsets. The nodes are read when it is made; drawing reads only what it copied, and
// drawRows() may run for several bands side by side.
class BandExport {
 public:
  // `nodes` in drawing order; the picture starts from `fill` (premultiplied ARGB).
  BandExport(const std::vector<const engine::Node*>& nodes, const ExportFrame& frame,
             std::uint32_t fill);

  int width() const { return frame_.width; }
  int height() const { return frame_.height; }
  const ExportFrame& frame() const { return frame_; }

  // Rows [y0, y0 + rows) of the picture into `out`, width() premultiplied ARGB32 pixels a row.
  // False when a picture could not be drawn (what it covers is then left out).
  bool drawRows(int y0, int rows, std::uint32_t* out) const;

 private:
  struct Layer {
    std::shared_ptr<const engine::Picture> picture;
    double sx = 1, sy = 1;
    int originX = 0, originY = 0;  // whole picture pixels
    IntRect extent;                // of the picture at (sx, sy), in scaled local pixels
    IntRect covers;                // in picture pixels, inside the picture
    engine::ColorTransform tint;
    std::uint32_t solid = 0;  // a rectangle's colour, tinted (straight ARGB)
  };
  void add(const engine::Node& root);
  bool drawLayer(const Layer& layer, int y0, int rows, void* cr) const;

  ExportFrame frame_;
  std::uint32_t fill_;
  std::vector<Layer> layers_;
};

}  // namespace render

/*
 * Renders part of a node tree to premultiplied pixels at a chosen scale, one band of rows at a
 * time. A frame fixes scale, size and origin; the constructor then walks each node through a fresh
 * DrawList and flattens what shows into layers, already scaled, tinted and clipped to the frame.
 * Drawing a band fills it, then blends each layer that meets it in order, through a cairo context
 * over the caller's buffer. Every layer sits at whole-pixel offsets, so neighbouring bands join
 * without a seam.
 */
#include "render/band_export.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "art/svg_picture.h"
#include "render/color_transform_apply.h"
#include "render/draw_list.h"

namespace render {
namespace {

// Keeps 10.0000001 from growing a layer by a whole row of empty pixels, as the rasters do.
constexpr double kEdgeSlack = 1e-6;
// Past this a side is no picture anyone asked for (a node placed far off): left out.
constexpr double kMaxSide = 1 << 20;

// The whole pixels the ink of `b` covers at scale (sx, sy), as a raster of it has them.
IntRect extentAt(const engine::Rect& b, double sx, double sy) {
  if (b.empty() || !std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return {};
  double ax = b.x * sx, bx = b.right() * sx, ay = b.y * sy, by = b.bottom() * sy;
  // A negative scale mirrors the picture and swaps its edges.
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  const double x0 = std::floor(ax + kEdgeSlack), y0 = std::floor(ay + kEdgeSlack);
  // At least one pixel wide: edges 3 and 3.0000005 both round to 3 here, and the max makes that 3
  // to 4.
  const double x1 = std::max(x0 + 1, std::ceil(bx - kEdgeSlack));
  const double y1 = std::max(y0 + 1, std::ceil(by - kEdgeSlack));
  // Tested while still double, since converting a value out of int's range is undefined.
  if (std::abs(x0) > kMaxSide || std::abs(y0) > kMaxSide || x1 - x0 > kMaxSide ||
      y1 - y0 > kMaxSide)
    return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
          static_cast<int>(y1 - y0)};
}

// The surface borrows the pixels without copying them, so they must outlive it.
cairo_surface_t* surfaceOver(std::uint32_t* pixels, int w, int h) {
  return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                             CAIRO_FORMAT_ARGB32, w, h, w * 4);
}

}  // namespace

ExportFrame frameFilling(const engine::Rect& area, int height) {
  ExportFrame f;
  if (area.empty() || height <= 0) return f;
  f.x = area.x;
  f.y = area.y;
  f.scale = height / area.h;
  f.width = std::max(1, static_cast<int>(std::lround(area.w * f.scale)));
  f.height = height;
  return f;
}

ExportFrame frameAround(const engine::Rect& ink, double margin, const engine::Rect& grid,
                        int height) {
  ExportFrame f;
  if (ink.empty() || height <= 0) return f;
  // With ink 80 high, a margin of 0.125 gives m = 10, and a height of 100 then gives scale 1.
  const double m = std::max(0.0, margin) * ink.h;
  f.scale = height / (ink.h + 2 * m);
  // Whole pixels of the grid's own picture at this scale.
  const double left = std::floor((ink.x - m - grid.x) * f.scale);
  const double top = std::floor((ink.y - m - grid.y) * f.scale);
  const double right = std::ceil((ink.right() + m - grid.x) * f.scale);
  // Back to screen units from a whole number of grid pixels: at scale 1 with grid.x 0, ink from
  // 5.25 to 35.25 and m = 10 give left -5, right 46 and width 51.
  f.x = grid.x + left / f.scale;
  f.y = grid.y + top / f.scale;
  f.width = std::max(1, static_cast<int>(right - left));
  f.height = height;
  return f;
}

engine::Rect shownInk(const engine::Node& node) {
  // A new list has nothing to reuse, so update() walks the whole subtree, with the placement and
  // tint of the node's ancestors included.
  DrawList list;
  list.update(node);
  engine::Rect ink;
  for (std::uint32_t i : list.shown()) {
    const DrawItem& item = list.items()[i];
    if (invisibleTint(item.tint)) continue;
    ink = ink.united(item.placement.apply(item.node->picture()->bounds()));
  }
  return ink;
}

BandExport::BandExport(const std::vector<const engine::Node*>& nodes, const ExportFrame& frame,
                       std::uint32_t fill)
    : frame_(frame), fill_(fill) {
  // The negated test also catches a NaN scale. The emptied frame makes drawRows() refuse any band.
  if (frame_.empty() || !(frame_.scale > 0) || !std::isfinite(frame_.scale)) {
    frame_ = {};
    return;
  }
  for (const engine::Node* n : nodes)
    if (n) add(*n);
}

void BandExport::add(const engine::Node& root) {
  const IntRect whole{0, 0, frame_.width, frame_.height};
  const double k = frame_.scale;
  DrawList list;
  list.update(root);
  for (std::uint32_t i : list.shown()) {
    const DrawItem& item = list.items()[i];
    if (invisibleTint(item.tint)) continue;
    // The node's placement carried from the screen into the picture.
    const engine::Placement g{(item.placement.x - frame_.x) * k, (item.placement.y - frame_.y) * k,
                              item.placement.scaleX * k, item.placement.scaleY * k};
    Layer layer;
    // Shared ownership keeps the art alive for drawing even if the node lets go of it.
    layer.picture = item.node->picture();
    layer.tint = item.tint;
    layer.sx = g.scaleX;
    layer.sy = g.scaleY;
    layer.originX = snapToPixel(g.x);
    layer.originY = snapToPixel(g.y);
    if (const auto* rect = dynamic_cast<const engine::RectPicture*>(layer.picture.get())) {
      // Tinted while straight, as cairo_set_source_rgba() expects unpremultiplied components.
      layer.solid = transformStraight(rect->argb(), item.tint);
      if ((layer.solid >> 24) == 0) continue;
      layer.covers = snappedRect(rect->bounds(), g).intersected(whole);
    } else if (dynamic_cast<const art::SvgPicture*>(layer.picture.get())) {
      // Measured from the unsnapped scale but relative to the node's origin; the snapped origin is
      // added afterwards, so the picture shifts by whole pixels only.
      layer.extent = extentAt(layer.picture->bounds(), layer.sx, layer.sy);
      if (layer.extent.empty()) continue;
      layer.covers = IntRect{layer.originX + layer.extent.x, layer.originY + layer.extent.y,
                             layer.extent.w, layer.extent.h}
                         .intersected(whole);
    }
    // Layers wholly outside the frame end here, as does any picture of another type, whose covers
    // stays empty.
    if (!layer.covers.empty()) layers_.push_back(std::move(layer));
  }
}

bool BandExport::drawRows(int y0, int rows, std::uint32_t* out) const {
  if (!out || rows <= 0 || y0 < 0 || y0 + rows > frame_.height) return false;
  std::fill(out, out + static_cast<std::size_t>(frame_.width) * rows, fill_);
  cairo_surface_t* surface = surfaceOver(out, frame_.width, rows);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  const IntRect band{0, y0, frame_.width, rows};
  // drawLayer() stands left of the && so that later layers are still drawn after one has failed.
  for (const Layer& layer : layers_)
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS && layer.covers.intersects(band))
      ok = drawLayer(layer, y0, rows, cr) && ok;
  cairo_destroy(cr);
  // Cairo may hold back drawing, so it is flushed before the caller reads the buffer.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return ok;
}

bool BandExport::drawLayer(const Layer& layer, int y0, int rows, void* context) const {
  auto* cr = static_cast<cairo_t*>(context);
  const IntRect part = layer.covers.intersected({0, y0, frame_.width, rows});
  // Only SVG layers have an extent, which is what makes the static_cast below valid.
  if (!layer.extent.empty()) {
    // Only the rows and columns of the picture that fall in this band, drawn at their scale.
    engine::Bitmap pixels(part.w, part.h);
    const auto* svg = static_cast<const art::SvgPicture*>(layer.picture.get());
    const art::SvgPicture::PixelRect cut{part.x - layer.originX, layer.extent.y, part.w,
                                         layer.extent.h};
    // The band's first row counted from the top of the extent: with originY 100, extent.y -5 and
    // part.y 110 it is 15.
    const int row0 = part.y - layer.originY - layer.extent.y;
    if (!svg->drawRows(layer.sx, layer.sy, cut, row0, part.h, pixels.pixels.data())) return false;
    if (!layer.tint.isIdentity())
      applyColorTransform(pixels.pixels.data(), pixels.pixels.data(), pixels.pixels.size(),
                          layer.tint);
    cairo_surface_t* src = surfaceOver(pixels.pixels.data(), part.w, part.h);
    // Row 0 of the surface is picture row y0, hence the subtraction.
    cairo_set_source_surface(cr, src, part.x, part.y - y0);
    cairo_rectangle(cr, part.x, part.y - y0, part.w, part.h);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);  // lets go of the surface before its pixels go
    cairo_surface_destroy(src);
    return true;
  }
  const std::uint32_t c = layer.solid;
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                        (c & 0xFF) / 255.0, (c >> 24) / 255.0);
  cairo_rectangle(cr, part.x, part.y - y0, part.w, part.h);
  cairo_fill(cr);
  return true;
}

}  // namespace render

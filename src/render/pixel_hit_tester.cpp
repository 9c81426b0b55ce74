#include "render/pixel_hit_tester.h"

#include <cmath>

#include "engine/picture.h"
#include "render/draw_list.h"
#include "render/picture_kinds.h"
#include "render/raster_cache.h"
#include "render/renderer.h"

namespace render {
namespace {

// Whether the picture of `item` takes a touch at pixel (px, py).
bool hits(RasterCache& cache, const DrawItem& item, int px, int py) {
  const engine::Placement& g = item.placement;
  const engine::ColorTransform& t = item.tint;
  const auto& pic = item.node->picture();
  if (const auto* rect = solidPicture(pic.get()))
    return snappedRect(rect->bounds(), g).contains(px, py);
  // Nowhere near its ink, the picture takes no touch: no raster of it is looked up or drawn
  // (two pixels of slack for the raster's rounding).
  if (!snappedRect(pic->bounds(), g).outset(2).contains(px, py)) return false;
  // Only the pixel under the point is needed: a large picture not drawn yet is drawn around it.
  const int ox = item.originX, oy = item.originY;
  const IntRect point{px - ox, py - oy, 1, 1};
  // A tint that keeps alpha keeps coverage: its copy on screen serves, its plain raster may
  // have gone.
  auto under = [&](const RasterPtr& r) {
    return r &&
           IntRect{ox + r->originX(), oy + r->originY(), r->width(), r->height()}.contains(px, py);
  };
  const engine::ColorTransform plain;
  RasterPtr raster;
  if (!t.isIdentity() && t.alphaMultiplier == 1.0 && t.alphaOffset == 0.0) {
    raster = cache.findTinted(pic.get(), g.scaleX, g.scaleY, t);
    if (under(raster))
      cache.markPicked(pic.get(), g.scaleX, g.scaleY, t);
    else
      raster = nullptr;  // a part drawn elsewhere: the plain raster decides
  }
  if (!raster) {
    // A raster drawn in part for the screen serves where it covers the point.
    raster = cache.find(pic.get(), g.scaleX, g.scaleY);
    if (under(raster))
      cache.markPicked(pic.get(), g.scaleX, g.scaleY, plain);
    else
      raster = cache.raster(pic, g.scaleX, g.scaleY, &point);
  }
  if (!raster) return false;
  const int ix = px - (ox + raster->originX());
  const int iy = py - (oy + raster->originY());
  if (ix < 0 || iy < 0 || ix >= raster->width() || iy >= raster->height()) return false;
  // A faint fringe of antialiasing does not take a touch.
  constexpr int kAlphaThreshold = 8;
  return raster->alphaAt(ix, iy) > kAlphaThreshold;
}

}  // namespace

engine::Node* PixelHitTester::pick(engine::Node& root, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e9 || std::abs(y) > 1e9)
    return nullptr;
  RasterCache& cache = renderer_.cache();
  const auto made = cache.rasterizations();
  cache.beginPick();
  const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
  // Topmost first: the list in reverse is each subtree before the picture of the node that
  // holds it, later children before earlier ones.
  engine::Node* hit = nullptr;
  const DrawList& list = renderer_.listFor(root, true);
  const std::vector<std::uint32_t>& touchable = list.touchable();
  for (std::size_t i = touchable.size(); i-- > 0;) {
    const DrawItem& item = list.items()[touchable[i]];
    if (hits(cache, item, px, py)) {
      // The list was made from `root`, which the caller may change.
      hit = const_cast<engine::Node*>(item.node);
      break;
    }
  }
  cache.endPick();
  if (cache.rasterizations() != made) cache.trim();
  return hit;
}

}  // namespace render

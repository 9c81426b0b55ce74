#include "render/nearest_resize.h"

namespace render {

RasterPtr resampleNearest(const Raster& src, double fx, double fy, const Clip& clip) {
  NearestResize r(src, fx, fy, clip);
  if (!r.valid()) return nullptr;
  r.fillRows(0, r.height());
  return r.finish();
}

}  // namespace render

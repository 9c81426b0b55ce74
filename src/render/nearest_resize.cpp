#include "render/nearest_resize.h"

#include <algorithm>

#include "engine/row_bands.h"

namespace render {

RasterPtr resampleNearest(const Raster& src, double fx, double fy, const Clip& clip) {
  NearestResize r(src, fx, fy, clip);
  if (!r.valid()) return nullptr;
  // Bands of rows side by side once the raster is large (a zoomed part's stand-in).
  constexpr int kBandPixels = 256 * 1024, kMaxBands = 4;
  engine::inRowBands(r.height(), std::max(1, kBandPixels / std::max(1, r.width())), kMaxBands,
                     [&r](const engine::RowBand& b) { r.fillRows(b.y0, b.y1); });
  return r.finish();
}

}  // namespace render

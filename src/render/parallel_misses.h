#pragma once

#include "render/draw_list.h"
#include "render/raster_cache.h"

namespace render {

// Before a frame: the pictures it shows that have no raster yet at their scale (a page seen
// for the first time, a random doll's new variants) are rasterized side by side on a few
// threads and put into the cache, so that the frame itself only composites. A large picture
// is drawn only where it shows, as the cache itself would draw it. The tinted copies the frame
// lacks are made there too, from those rasters or the cached ones.
// What the cache let go and keeps packed is unpacked instead of drawn.
// Returns how many pictures were drawn.
int rasterizeMissesInParallel(RasterCache& cache, const DrawList& list, int w, int h);

}  // namespace render

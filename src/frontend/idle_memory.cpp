/*
 * Packs the raster cache and releases the font caches first, so the trim follows whatever they
 * free.
 */
#include "frontend/idle_memory.h"

#include <malloc.h>

#include "art/svg_picture.h"
#include "render/raster_cache.h"
#include "render/renderer.h"

namespace frontend {

void returnFreedMemory() { malloc_trim(0); }

void goneIdle(render::Renderer& renderer) {
  renderer.cache().packForShelf();
  art::releaseFontCaches();
  returnFreedMemory();
}

}  // namespace frontend

// The cache's side of the shelf: what goes on it, and misses met from it.
#include <cmath>

#include "render/raster_cache.h"

namespace render {

const RasterShelf::Item* RasterCache::shelved(const std::shared_ptr<const engine::Picture>& picture,
                                              double sx, double sy, const Raster::Box& visible) {
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6)
    return nullptr;
  const RasterShelf::Item* item = shelf_.find(picture, scaleKey(sx), scaleKey(sy));
  if (!item || (item->partial && !partServes(item->packed->box(), item->full, visible))) return nullptr;
  return item;
}

void RasterCache::shelveEntry(const PictureKey& key, const PictureEntry& e) {
  if (!e.packed || !e.raster) return;
  if (auto owner = e.owner.lock())
    shelf_.put(owner, key.sx, key.sy, {e.packed, e.full, e.partial});
}

RasterPtr RasterCache::unpackShelved(const std::shared_ptr<const engine::Picture>& picture,
                                     const PictureKey& key, const Raster::Box* visible) {
  const RasterShelf::Item* item = shelf_.find(picture, key.sx, key.sy);
  if (!item || (item->partial && visible && !partServes(item->packed->box(), item->full, *visible)))
    return nullptr;
  RasterPtr back = item->packed->unpack();
  if (!back) {
    shelf_.drop(key.picture, key.sx, key.sy);
    return nullptr;
  }
  ++unpackings_;
  rasterBytes_ += back->bytes();
  PictureEntry entry{picture,     back, picking_ ? frame_ - 1 : frame_, item->full, item->partial,
                     frame_,      0,    item->packed};
  if (picking_) entry.lastPicked = pick_;
  rasters_[key] = std::move(entry);
  return back;
}

}  // namespace render

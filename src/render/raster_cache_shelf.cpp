// The cache's side of the shelf: what goes on it, and misses met from it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/worker_pool.h"
#include "render/raster_cache.h"

namespace render {

const RasterShelf::Item* RasterCache::shelved(const std::shared_ptr<const engine::Picture>& picture,
                                              double sx, double sy, const Raster::Box& visible) {
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > 1e6 || std::abs(sy) > 1e6)
    return nullptr;
  return shelvedFor(picture, {picture.get(), scaleKey(sx), scaleKey(sy)}, &visible);
}

const RasterShelf::Item* RasterCache::shelvedFor(
    const std::shared_ptr<const engine::Picture>& picture, const PictureKey& key,
    const Raster::Box* visible) {
  const RasterShelf::Item* item = shelf_.find(picture, key.sx, key.sy);
  if (!item || (item->partial && visible && !partServes(item->packed->box(), item->full, *visible)))
    return nullptr;
  return item;
}

void RasterCache::shelveEntry(const PictureKey& key, const PictureEntry& e) {
  if (!e.packed || !e.raster) return;
  if (auto owner = e.owner.lock()) shelf_.put(owner, key.sx, key.sy, {e.packed, e.full, e.partial});
}

RasterPtr RasterCache::unpackShelved(const std::shared_ptr<const engine::Picture>& picture,
                                     const PictureKey& key, const Raster::Box* visible) {
  const RasterShelf::Item* item = shelvedFor(picture, key, visible);
  if (!item) return nullptr;
  RasterPtr back = item->packed->unpack();
  if (!back) {
    shelf_.drop(key.picture, key.sx, key.sy);
    return nullptr;
  }
  ++unpackings_;
  rasterBytes_ += back->bytes();
  PictureEntry entry{picture,    back,          picking_ ? frame_ - 1 : frame_,
                     item->full, item->partial, frame_,
                     0,          item->packed};
  if (picking_) entry.lastPicked = pick_;
  entry.seq = ++inserted_;
  rasters_[key] = std::move(entry);
  return back;
}

void RasterCache::packForShelf() {
  // A frame that fills the total (a zoom) leaves the shelf no room, and a part drawn of a
  // picture larger than the screen is one of such a frame's: packing them would only add to
  // what that frame holds.
  if (inUseBytes() + aheadBytes_ >= totalBudget_) return;
  std::vector<PictureEntry*> todo;
  for (auto& [k, e] : rasters_)
    if (e.raster && !e.packed && !e.packTried && !e.partial) todo.push_back(&e);
  if (todo.empty()) return;
  // The largest first, so that none is left to pack alone at the end.
  std::sort(todo.begin(), todo.end(), [](const PictureEntry* a, const PictureEntry* b) {
    return a->raster->bytes() > b->raster->bytes();
  });
  std::vector<PackedPtr> packed(todo.size());
  engine::WorkerPool::shared().run(
      todo.size(), [&](std::size_t i) { packed[i] = PackedRaster::pack(*todo[i]->raster); });
  for (std::size_t i = 0; i < todo.size(); ++i) {
    // Copied into this thread's memory: the workers' arenas then hold nothing long-lived and
    // go back to the system whole when the app trims the heap.
    if (packed[i]) todo[i]->packed = std::make_shared<const PackedRaster>(*packed[i]);
    packed[i].reset();
    todo[i]->packTried = true;
  }
}

}  // namespace render

/*
 * Keeps packed rasters keyed by picture address and scale, with a running byte total that must
 * follow each insert and removal. Both put and find advance one tick, and trimming lets go of the
 * lowest ticks first.
 */
#include "render/raster_shelf.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace render {

void RasterShelf::put(const std::shared_ptr<const engine::Picture>& owner, std::int64_t sx,
                      std::int64_t sy, Item item) {
  if (!owner || !item.packed) return;
  const Key key{owner.get(), sx, sy};
  // Erased first so that the old copy's bytes leave the total; emplace alone would keep the old
  // item.
  if (auto it = items_.find(key); it != items_.end()) erase(it);
  bytes_ += item.packed->bytes();
  items_.emplace(key, Entry{owner, std::move(item), ++tick_});
  if (bytes_ > budget_) trim();
}

const RasterShelf::Item* RasterShelf::find(const std::shared_ptr<const engine::Picture>& picture,
                                           std::int64_t sx, std::int64_t sy) {
  auto it = items_.find({picture.get(), sx, sy});
  if (it == items_.end()) return nullptr;
  // A new picture can get a freed one's address, so a matching key is not enough.
  if (it->second.owner.lock() != picture) {
    erase(it);
    return nullptr;
  }
  it->second.lastUsed = ++tick_;
  // Points into the map, so it dangles once this entry is erased, be it by a put, drop or trim.
  return &it->second.item;
}

void RasterShelf::drop(const engine::Picture* picture, std::int64_t sx, std::int64_t sy) {
  if (auto it = items_.find({picture, sx, sy}); it != items_.end()) erase(it);
}

void RasterShelf::erase(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
  bytes_ -= it->second.item.packed->bytes();
  items_.erase(it);
}

void RasterShelf::trim() {
  // Runs even within budget, as no lookup can return these any more.
  for (auto it = items_.begin(); it != items_.end();) {
    if (it->second.owner.expired()) {
      bytes_ -= it->second.item.packed->bytes();
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  if (bytes_ <= budget_) return;
  std::vector<std::pair<std::uint64_t, Key>> order;
  order.reserve(items_.size());
  for (const auto& [k, e] : items_) order.emplace_back(e.lastUsed, k);
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // With 120 bytes held and a budget of 100, dropping an oldest entry of 25 leaves 95 and ends the
  // loop.
  for (const auto& [used, k] : order) {
    if (bytes_ <= budget_) break;
    erase(items_.find(k));
  }
}

void RasterShelf::setBudget(std::size_t bytes) {
  budget_ = bytes;
  trim();
}

void RasterShelf::clear() {
  items_.clear();
  bytes_ = 0;
}

}  // namespace render

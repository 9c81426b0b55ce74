#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/picture.h"
#include "render/packed_raster.h"
#include "render/picture_scale_key.h"

namespace render {

// Packed copies of the plain rasters the cache let go, per (picture, scale key), bounded by
// bytes: the least recently used go first. A doll's variants drawn once come back from here
// (a Random items tap that meets a doll seen before) instead of being drawn again.
// On the cache's thread only.
class RasterShelf {
 public:
  struct Item {
    PackedPtr packed;
    IntRect full;          // the picture's whole extent at that scale
    bool partial = false;  // the raster packed holds only a part of it
  };

  explicit RasterShelf(std::size_t budget) : budget_(budget) {}

  // Keeps `item` for (picture, sx, sy) while `owner` lives, in place of what was there.
  void put(const std::shared_ptr<const engine::Picture>& owner, std::int64_t sx, std::int64_t sy,
           Item item);
  // What is kept for `picture` at (sx, sy), or null; counts as a use.
  const Item* find(const std::shared_ptr<const engine::Picture>& picture, std::int64_t sx,
                   std::int64_t sy);
  void drop(const engine::Picture* picture, std::int64_t sx, std::int64_t sy);
  // Drops what belongs to pictures that are gone, then the least recently used until the rest
  // fits the budget.
  void trim();
  void setBudget(std::size_t bytes);
  void clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const { return items_.size(); }

 private:
  using Key = PictureScaleKey;
  using KeyHash = PictureScaleKeyHash;
  struct Entry {
    std::weak_ptr<const engine::Picture> owner;  // a freed picture's address may come back
    Item item;
    std::uint64_t lastUsed = 0;
  };
  void erase(std::unordered_map<Key, Entry, KeyHash>::iterator it);

  std::unordered_map<Key, Entry, KeyHash> items_;
  std::size_t bytes_ = 0, budget_;
  std::uint64_t tick_ = 0;
};

}  // namespace render

// The cache's budgets: the shares the total leaves beside the frame, and the trims that keep
// each kind of raster within its share.
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "render/raster_cache.h"
#include "render/render_policy.h"

namespace render {
namespace {

// What the shelf lets go of at once that is worth handing back to the system straight away.
constexpr std::size_t kShelfFreedMuch = std::size_t{1} << 20;

}  // namespace

// Drops the least recently used of the entries `counts` picks (never one in use) until what
// they hold fits `budget`. `bytes` is the kind's total, kept up to date.
template <class Map, class Pred, class Dropped>
void RasterCache::trimMap(Map& map, std::size_t& bytes, std::size_t budget, Pred counts,
                          Dropped dropped) {
  std::size_t held = 0;
  std::vector<std::tuple<std::uint64_t, std::uint64_t, typename Map::key_type>> old;
  for (const auto& [k, e] : map)
    if (!inUse(e) && counts(e)) {
      old.emplace_back(e.lastUsed, e.seq, k);
      if (e.raster) held += e.raster->bytes();
    }
  if (held <= budget) return;
  std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  for (const auto& [used, seq, k] : old) {
    if (held <= budget) break;
    auto it = map.find(k);
    if (it->second.raster) {
      held -= it->second.raster->bytes();
      bytes -= it->second.raster->bytes();
    }
    dropped(it->first, it->second);
    map.erase(it);
  }
}

RasterCache::Shares RasterCache::shares(std::size_t inUse) const {
  // The shelf's packed copies count too: with them the cache holds no more than the total.
  const std::size_t taken = inUse + aheadBytes_ + shelf_.bytes();
  const std::size_t left = totalBudget_ > taken ? totalBudget_ - taken : 0;
  const std::size_t all = rasterBudget_ + tintedBudget_ + staleBudget_;
  if (left >= all) return {rasterBudget_, tintedBudget_, staleBudget_};
  // Each share shrinks alike; the stale one goes first when little is left.
  const double k = static_cast<double>(left) / static_cast<double>(all);
  Shares s{static_cast<std::size_t>(static_cast<double>(rasterBudget_) * k),
           static_cast<std::size_t>(static_cast<double>(tintedBudget_) * k),
           static_cast<std::size_t>(static_cast<double>(staleBudget_) * k)};
  if (left < staleBudget_) {
    s.raster += s.stale;
    s.stale = 0;
  }
  return s;
}

std::size_t RasterCache::budgetBytes() const {
  const Shares s = shares();
  return s.raster + s.tinted + s.stale;
}

void RasterCache::setTotalBudget(std::size_t bytes) {
  followsScreen_ = false;
  totalBudget_ = bytes;
  trim();
}

void RasterCache::followScreen(int w, int h) {
  if (!followsScreen_) return;
  const RenderPolicy p = renderPolicy(w, h);
  if (p.totalBytes == totalBudget_ && p.rasterBytes == rasterBudget_) return;
  rasterBudget_ = p.rasterBytes;
  tintedBudget_ = p.tintedBytes;
  staleBudget_ = p.staleBytes;
  totalBudget_ = p.totalBytes;
  shelfBudget_ = p.shelfBytes;
}

void RasterCache::trim() {
  // A trim never drops what the frame uses: one count serves the shares and the shelf.
  const std::size_t inUse = inUseBytes();
  // Rasters let go put their packed copies on the shelf, which takes its room before the
  // shares do: the shares are worked out again until the shelf stops changing, so that they
  // never keep room the shelf has just taken. Each pass that changes it drops a raster.
  for (std::size_t shelved = shelf_.bytes() + 1; shelved != shelf_.bytes();) {
    shelved = shelf_.bytes();
    const Shares room = shares(inUse);
    trimMap(
        tinted_, tintedBytes_, room.tinted, [](const TintEntry&) { return true; },
        [](const TintKey&, const TintEntry&) {});
    trimPlain(room);
  }
  const std::size_t taken = inUse + aheadBytes_;
  const std::size_t before = shelf_.bytes();
  shelf_.setBudget(std::min(shelfBudget_, totalBudget_ > taken ? totalBudget_ - taken : 0));
  if (shelfFreed_ && before - shelf_.bytes() >= kShelfFreedMuch) shelfFreed_();
}

void RasterCache::trimPlain(const Shares& room) {
  // The stale first: a raster dropped from the showable share is not counted twice.
  auto shelve = [this](const PictureKey& k, const PictureEntry& e) { shelveEntry(k, e); };
  trimMap(
      rasters_, rasterBytes_, room.stale,
      [this](const PictureEntry& e) { return e.lastShowable < showableFrame_; }, shelve);
  trimMap(
      rasters_, rasterBytes_, room.raster,
      [this](const PictureEntry& e) { return e.lastShowable >= showableFrame_; }, shelve);
}

void RasterCache::setBudget(std::size_t rasterBytes, std::size_t tintedBytes,
                            std::size_t staleBytes) {
  followsScreen_ = false;
  rasterBudget_ = rasterBytes;
  tintedBudget_ = tintedBytes;
  staleBudget_ = staleBytes;
  trim();
}

std::size_t RasterCache::inUseBytes() const {
  std::size_t n = 0;
  for (const auto& [k, e] : rasters_)
    if (inUse(e) && e.raster) n += e.raster->bytes();
  for (const auto& [k, e] : tinted_)
    if (inUse(e) && e.raster) n += e.raster->bytes();
  return n;
}

}  // namespace render

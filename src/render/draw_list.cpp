#include "render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "render/raster_cache.h"

namespace render {

// Halves go up on both sides of zero (2.5 gives 3, -2.5 gives -2), so the rounding does not change
// where coordinates turn negative. The negated tests also catch NaN, which ends at the lower
// bound.
int snapToPixel(double v) {
  constexpr double kFar = 1 << 29;
  if (!(v > -kFar)) return -(1 << 29);
  if (!(v < kFar)) return 1 << 29;
  return static_cast<int>(std::floor(v + 0.5));
}

// Edges are snapped, not the size, so rectangles sharing an edge still meet: from 0.4 to 1.6 gives
// 0 to 2, two pixels wide. A negative scale swaps the edges, hence the reordering.
IntRect snappedRect(const engine::Rect& r, const engine::Placement& g) {
  int x0 = snapToPixel(g.x + g.scaleX * r.x), x1 = snapToPixel(g.x + g.scaleX * r.right());
  int y0 = snapToPixel(g.y + g.scaleY * r.y), y1 = snapToPixel(g.y + g.scaleY * r.bottom());
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

void DrawList::update(const engine::Node& root) {
  engine::Placement above;
  engine::ColorTransform tintAbove;
  if (const engine::Node* p = root.parent()) above = p->globalPlacement();
  for (const engine::Node* p = root.parent(); p; p = p->parent())
    tintAbove = tintAbove.then(p->tint());
  const bool fresh = &root != root_ || root.serial() != rootSerial_ || !(above == above_) ||
                     !(tintAbove == tintAbove_);
  walked_ = 0;
  if (!fresh && root.treeChangedAt() <= builtAt_) return;
  if (fresh) {
    vacate(0, items_.size(), items_);
    items_.clear();
    rescaled_.clear();
  }
  root_ = &root;
  rootSerial_ = root.serial();
  above_ = above;
  tintAbove_ = tintAbove;
  if (fresh || items_.empty() || !refresh(root, 0, above, tintAbove, true, true, false)) {
    walked_ = 0;
    old_.swap(items_);
    items_.clear();
    items_.reserve(old_.size());
    oldUsed_.assign(old_.size(), false);
    walk(root, old_.empty() ? kNone : 0, above, tintAbove, true, true, false);
    for (std::size_t i = 0; i < old_.size(); ++i)
      if (!oldUsed_[i]) vacate(i, i + 1, old_);
    // Its room is kept for the next rebuild: a list past the allocator's mapping threshold
    // would be mapped anew, and each of its pages faulted in, at every page change.
    old_.clear();
  }
  builtAt_ = engine::Node::changeTick();
  shown_.clear();
  touchable_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& item = items_[i];
    if (!item.picture) continue;
    if (item.shows) shown_.push_back(static_cast<std::uint32_t>(i));
    if (item.touchable) touchable_.push_back(static_cast<std::uint32_t>(i));
  }
}

void DrawList::vacate(std::size_t from, std::size_t to, const std::vector<DrawItem>& items) {
  for (std::size_t i = from; i < to; ++i) vacate(items[i].layer.rect);
}

void DrawList::vacate(const IntRect& area) {
  if (area.empty()) return;
  vacated_.push_back(area);
  // Updates with no frame between (hit tests, a headless run) keep adding: past a few hundred
  // areas one that holds them all does as well.
  constexpr std::size_t kMaxAreas = 256;
  if (vacated_.size() > kMaxAreas) {
    IntRect all;
    for (const IntRect& r : vacated_) all = all.united(r);
    vacated_.assign(1, all);
  }
}

void DrawList::fill(DrawItem& item, const engine::Node& node, const DrawItem* was,
                    const engine::Placement& parentG, const engine::ColorTransform& parentT,
                    bool parentShows, bool parentTouchable) {
  item.node = &node;
  item.serial = node.serial();
  item.picture = node.picture().get();
  item.placement = node.placement().then(parentG);
  item.originX = snapToPixel(item.placement.x);
  item.originY = snapToPixel(item.placement.y);
  // The pointer look (pressed, hovered) is part of how a node is drawn.
  item.tint = node.drawnTint().then(parentT);
  item.shows = parentShows && node.visible();
  item.touchable = parentTouchable && node.visible() && !node.ignoresTouches();
  if (was) {
    item.layer = was->layer;
    // What no longer draws leaves its place; what still shows, the frame compares itself.
    if (!item.shows || !item.picture) {
      vacate(item.layer.rect);
      item.layer = Layer{};
    }
  }
  if (was && item.picture && was->picture == item.picture &&
      (RasterCache::scaleKey(was->placement.scaleX) !=
           RasterCache::scaleKey(item.placement.scaleX) ||
       RasterCache::scaleKey(was->placement.scaleY) !=
           RasterCache::scaleKey(item.placement.scaleY)))
    rescaled_.try_emplace(item.serial,
                          From{item.picture, was->placement.scaleX, was->placement.scaleY});
}

bool DrawList::refresh(const engine::Node& node, std::size_t at, const engine::Placement& parentG,
                       const engine::ColorTransform& parentT, bool parentShows,
                       bool parentTouchable, bool force) {
  if (!force && node.treeChangedAt() <= builtAt_) return true;
  ++walked_;
  const bool self = force || node.changedAt() > builtAt_;
  if (self) {
    // A copy, since `fill` overwrites this very item before it compares the old scale with the
    // new.
    const DrawItem was = items_[at];
    const std::uint32_t end = was.end;
    fill(items_[at], node, &was, parentG, parentT, parentShows, parentTouchable);
    items_[at].end = end;
  }
  // `k` hops from child to child by their `end`: with children at 1 (end 3) and 3 (end 4), it goes
  // 1, 3, 4. Stopping short of the parent's `end` means a last child was removed.
  const std::size_t end = items_[at].end;
  std::size_t k = at + 1;
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    const engine::Node& child = *node.childAt(i);
    if (k >= end || items_[k].serial != child.serial()) return false;
    const DrawItem& mine = items_[at];
    if (!refresh(child, k, mine.placement, mine.tint, mine.shows, mine.touchable, self))
      return false;
    k = items_[k].end;
  }
  return k == end;
}

void DrawList::walk(const engine::Node& node, std::size_t old, const engine::Placement& parentG,
                    const engine::ColorTransform& parentT, bool parentShows, bool parentTouchable,
                    bool force) {
  // Nothing under it changed, nor above it: its items stand, only their place in the list moves.
  if (!force && old != kNone && node.treeChangedAt() <= builtAt_) {
    const std::size_t from = old, to = old_[old].end;
    const auto shift = static_cast<std::int64_t>(items_.size()) - static_cast<std::int64_t>(from);
    items_.insert(items_.end(), old_.begin() + static_cast<std::ptrdiff_t>(from),
                  old_.begin() + static_cast<std::ptrdiff_t>(to));
    std::fill(oldUsed_.begin() + static_cast<std::ptrdiff_t>(from),
              oldUsed_.begin() + static_cast<std::ptrdiff_t>(to), true);
    for (std::size_t i = items_.size() - (to - from); i < items_.size(); ++i)
      items_[i].end = static_cast<std::uint32_t>(items_[i].end + shift);
    return;
  }
  ++walked_;
  const bool self = force || old == kNone || node.changedAt() > builtAt_;
  const std::size_t me = items_.size();
  if (old != kNone) oldUsed_[old] = true;
  if (!self) {
    items_.push_back(old_[old]);
  } else {
    items_.emplace_back();
    fill(items_.back(), node, old != kNone ? &old_[old] : nullptr, parentG, parentT, parentShows,
         parentTouchable);
  }

  // The old items of its children, to match them with the children now (by serial: the same
  // node, not a later one at its address).
  const std::size_t base = oldKids_.size();
  if (old != kNone)
    for (std::size_t k = old + 1; k < old_[old].end; k = old_[k].end) oldKids_.push_back(k);
  const std::size_t kids = oldKids_.size() - base;
  // Copied: the children's items grow the list, which may move it.
  const engine::Placement g = items_[me].placement;
  const engine::ColorTransform t = items_[me].tint;
  const bool shows = items_[me].shows, touchable = items_[me].touchable;
  std::size_t lastMatch = 0;
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    const engine::Node& child = *node.childAt(i);
    std::size_t match = kNone;
    if (i < kids && old_[oldKids_[base + i]].serial == child.serial()) {
      match = oldKids_[base + i];
    } else {
      for (std::size_t k = 0; k < kids; ++k)
        if (old_[oldKids_[base + k]].serial == child.serial()) {
          match = oldKids_[base + k];
          break;
        }
    }
    const std::size_t at = items_.size();
    walk(child, match, g, t, shows, touchable, self);
    // A child now before one it was after: where the two overlap, the order of their pixels
    // changed. Of every such pair the later one comes here, so its old areas cover it.
    if (match != kNone && match < lastMatch) vacate(at, items_.size(), items_);
    if (match != kNone) lastMatch = std::max(lastMatch, match);
  }
  oldKids_.resize(base);
  items_[me].end = static_cast<std::uint32_t>(items_.size());
}

std::vector<DrawList::Rescale> DrawList::takeRescaled() {
  std::vector<Rescale> out;
  if (rescaled_.empty()) return out;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    if (!it.picture || !it.shows) continue;
    auto f = rescaled_.find(it.serial);
    if (f == rescaled_.end() || f->second.picture != it.picture) continue;
    // Back at its first scale (1 to 2 to 1), so there is nothing to report.
    if (RasterCache::scaleKey(f->second.sx) == RasterCache::scaleKey(it.placement.scaleX) &&
        RasterCache::scaleKey(f->second.sy) == RasterCache::scaleKey(it.placement.scaleY))
      continue;
    out.push_back({i, f->second.sx, f->second.sy});
  }
  // Entries passed over above, such as those of hidden nodes, are dropped too.
  rescaled_.clear();
  return out;
}

}  // namespace render

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/color_transform.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "render/int_rect.h"
#include "render/layer.h"

namespace render {

// One node as a frame sees it, its ancestors applied.
struct DrawItem {
  const engine::Node* node = nullptr;
  std::uint64_t serial = 0;                  // the node's, to tell it from a later one
  const engine::Picture* picture = nullptr;  // null: the node draws nothing of its own
  engine::Placement placement;               // in target pixels: the effective scale
  int originX = 0, originY = 0;              // whole pixels, where its layer is placed
  engine::ColorTransform tint;               // as drawn: ancestors' and pointer looks
  bool shows = false;      // it and every node above it, up to the list's root, are visible
  bool touchable = false;  // shows, and neither it nor a node above it ignores touches
  std::uint32_t end = 0;   // one past the last item of its subtree
  // How the last frame drew it (its raster let go once the frame is out), then how this
  // frame does: what differs is what a frame repaints.
  Layer layer;
};
static_assert(std::is_trivially_copyable_v<DrawItem>, "the list copies its items as it updates");

// Whole-pixel position of a point: compositing at a fractional offset is several times
// slower, and hit testing must agree with what was drawn. Far-off (or not finite) positions
// are held where the integer arithmetic stays exact.
int snapToPixel(double v);

// Where rectangle `r` of local units lies under placement `g`, snapped as layers are placed.
IntRect snappedRect(const engine::Rect& r, const engine::Placement& g);

// A tint that leaves nothing visible: the layer need not exist (nor its raster). The largest
// alpha it can give, at alpha 0 or 255, rounds to 0.
inline bool invisibleTint(const engine::ColorTransform& t) {
  return t.alphaOffset < 0.5 && t.alphaMultiplier * 255 + t.alphaOffset < 0.5;
}

// The tree under a root flattened in drawing order (each node, then its children), one item
// per node. Kept between frames: an update walks again only the subtrees that changed since
// the last (the nodes' change ticks say which), in place while no children came or went, and
// copies the rest. Everything that draws, marks rasters, draws ahead or hit tests reads it
// instead of walking the tree. The items hold plain pointers: they are read right after an
// update, while the tree is as the update found it (a picture's owner is `node->picture()`).
class DrawList {
 public:
  // Brings the list up to date with the tree under `root`, placed as in the scene (the nodes
  // above it count for placement and tint). Another root than the last starts afresh.
  void update(const engine::Node& root);
  const std::vector<DrawItem>& items() const { return items_; }
  // The frame binds each item's layer in place.
  std::vector<DrawItem>& items() { return items_; }
  // Of those, in order, the items with a picture that shows, and those that take touches.
  const std::vector<std::uint32_t>& shown() const { return shown_; }
  const std::vector<std::uint32_t>& touchable() const { return touchable_; }
  const engine::Node* root() const { return root_; }

  // A picture that shows at another scale than it had (a zoom), since the last take.
  struct Rescale {
    std::size_t item;  // in items()
    double fromSx, fromSy;
  };
  // Only what still shows, at a scale other than the one it had at its first change.
  std::vector<Rescale> takeRescaled();

  // Where drawn layers left their place in the stacking since the last take: items gone from
  // the list, subtrees moved among their siblings, a list started afresh. Their old areas
  // must be repainted; every other item's change shows in its own layer.
  std::vector<IntRect> takeVacated() { return std::exchange(vacated_, {}); }

  // Nodes the last update walked (the rest were copied), for tests and benchmarks.
  std::size_t lastWalked() const { return walked_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  void vacate(std::size_t from, std::size_t to, const std::vector<DrawItem>& items);
  void vacate(const IntRect& area);
  void walk(const engine::Node& node, std::size_t old, const engine::Placement& parentG,
            const engine::ColorTransform& parentT, bool parentShows, bool parentTouchable,
            bool force);
  // Updates item `at` (node's) and its subtree where they lie; false when children came, went
  // or moved, which takes a walk that rebuilds.
  bool refresh(const engine::Node& node, std::size_t at, const engine::Placement& parentG,
               const engine::ColorTransform& parentT, bool parentShows, bool parentTouchable,
               bool force);
  // Item `item` worked out afresh for `node`; a scale other than `was`'s is remembered.
  void fill(DrawItem& item, const engine::Node& node, const DrawItem* was,
            const engine::Placement& parentG, const engine::ColorTransform& parentT,
            bool parentShows, bool parentTouchable);

  const engine::Node* root_ = nullptr;
  std::uint64_t rootSerial_ = 0;
  engine::Placement above_;
  engine::ColorTransform tintAbove_;
  std::uint64_t builtAt_ = 0;  // the change tick the list was last brought up to
  std::vector<DrawItem> items_, old_;
  std::vector<std::uint32_t> shown_, touchable_;
  std::vector<IntRect> vacated_;
  std::vector<bool> oldUsed_;         // of old_, the items the walk carried over
  std::vector<std::size_t> oldKids_;  // scratch for matching children, shared by the walk
  struct From {
    const engine::Picture* picture;
    double sx, sy;
  };
  std::unordered_map<std::uint64_t, From> rescaled_;  // by node serial
  std::size_t walked_ = 0;
};

}  // namespace render

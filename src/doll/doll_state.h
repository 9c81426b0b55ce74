#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/color_transform.h"

namespace doll {

// The near-black start tint of the eyebrow: a drawn 255 shows as 10.
inline constexpr engine::ColorTransform kEyebrowDefaultTint{1, 1, 1, 1, -245, -245, -245, 0};

// Eyes past the eighth cover the brows: the eyebrow shows exactly while Eye1 shows 8 or lower.
inline constexpr bool eyebrowShownWith(int eyeVariant) { return eyeVariant <= 8; }

// A uniform draw in [0, 1).
using RandomDraw = std::function<double()>;

// What a user can change on one part slot.
struct SlotState {
  int variant = 1;  // the page shown; 0 only for a slot the scene lacks
  engine::ColorTransform tint;
  bool shown = true;

  bool operator==(const SlotState&) const = default;
};

// The whole doll and its backdrop as a value: every slot a user can change and the stacking
// position of every stacking pair. The blank backdrop is no state of its own: it is the shown
// flag of the background layers, so it is in `slots` too.
struct DollSnapshot {
  // One entry per name of snapshotSlots(), in that order.
  std::vector<SlotState> slots;
  // One entry per pair of stackingPairs(), in that order: true while the slot sits at its
  // marker's place in the art (the pair exchanged an odd number of times).
  std::array<bool, 8> swapped{};

  bool operator==(const DollSnapshot&) const = default;
};

// The members of slotGroups(), group by group, without `Watermark` (it shows only while a
// picture is captured; no user sets it).
std::span<const std::string_view> snapshotSlots();
// Index of `slot` in snapshotSlots(), or -1.
int snapshotIndex(std::string_view slot);

}  // namespace doll

#pragma once

#include <functional>
#include <string_view>

#include "doll/slot_groups.h"
#include "engine/color_transform.h"
#include "engine/node.h"

namespace doll {

// The near-black start tint of the eyebrow: a drawn 255 shows as 10.
inline constexpr engine::ColorTransform kEyebrowDefaultTint{1, 1, 1, 1, -245, -245, -245, 0};

// Eyes past the eighth cover the brows: the eyebrow shows exactly while Eye1 shows 8 or lower.
inline constexpr bool eyebrowShownWith(int eyeVariant) { return eyeVariant <= 8; }

// A uniform draw in [0, 1).
using RandomDraw = std::function<double()>;

// The doll's part slots, reached by name inside `Character` and `Background` of the editor
// screen. Looked up on every call, so it never holds a node across events. Operations on a
// slot that is not there do nothing.
class Doll {
 public:
  // `editor` is the node that holds `Character` and `Background` as direct children.
  explicit Doll(engine::Node& editor) : editor_(editor) {}

  engine::Node* character() const { return editor_.child("Character"); }
  engine::Node* background() const { return editor_.child("Background"); }
  // A slot or stacking marker of either container.
  engine::Node* slot(std::string_view name) const;

  // Slot rule: below 1 shows 1, above the count shows the last; tint, visibility and
  // stacking position stay.
  void setVariant(std::string_view slot, int n);
  // Every member of the slot's linked group gets the same n.
  void setGroupVariant(std::string_view anyMember, int n);
  int currentVariant(std::string_view slot) const;  // 0 when the slot is missing
  // One draw for the whole group: k = floor(r * N), set on every member. Returns k.
  int randomPick(std::string_view anyMember, int n, const RandomDraw& draw);
  // Lead at n: back to 1; otherwise n.
  void toggle(std::string_view anyMember, int n);

  void setTint(std::string_view slot, const engine::ColorTransform& tint);
  engine::ColorTransform tint(std::string_view slot) const;
  void setShown(std::string_view slot, bool shown);
  bool isShown(std::string_view slot) const;

  // The slot and its marker exchange stacking positions within `Character`.
  void stackingSwap(std::string_view slot, std::string_view marker);

  // Shows or hides the eyebrow for the eyes Eye1 shows now (eyebrowShownWith).
  void applyEyebrowRule();

 private:
  engine::Node& editor_;
};

}  // namespace doll

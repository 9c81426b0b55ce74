#pragma once

#include <functional>
#include <string_view>

#include "doll/doll_state.h"
#include "doll/doll_view.h"
#include "doll/slot_groups.h"
#include "engine/color_transform.h"
#include "engine/node.h"

namespace doll {

// The doll's part slots in the scene, reached by name inside `Character` and `Background` of
// the editor screen: the view of the app's doll model (doll/doll_model.h), which writes every
// change through it. Looked up on every call, so it never holds a node across events.
// Operations on a slot that is not there do nothing.
class Doll final : public DollView {
 public:
  // `editor` is the node that holds `Character` and `Background` as direct children.
  explicit Doll(engine::Node& editor) : editor_(editor) {}

  engine::Node* character() const { return editor_.child("Character"); }
  engine::Node* background() const { return editor_.child("Background"); }
  // A slot or stacking marker of either container.
  engine::Node* slot(std::string_view name) const;

  // Slot rule: below 1 shows 1, above the count shows the last; tint, visibility and
  // stacking position stay.
  void setVariant(std::string_view slot, int n) override;
  // Every member of the slot's linked group gets the same n.
  void setGroupVariant(std::string_view anyMember, int n);
  int currentVariant(std::string_view slot) const;  // 0 when the slot is missing
  // One draw for the whole group: k = floor(r * N), set on every member. Returns k.
  int randomPick(std::string_view anyMember, int n, const RandomDraw& draw);
  // Lead at n: back to 1; otherwise n.
  void toggle(std::string_view anyMember, int n);

  void setTint(std::string_view slot, const engine::ColorTransform& tint) override;
  engine::ColorTransform tint(std::string_view slot) const;
  void setShown(std::string_view slot, bool shown) override;
  bool isShown(std::string_view slot) const;

  // The slot and its marker exchange stacking positions within `Character`.
  void stackingSwap(std::string_view slot, std::string_view marker) override;

  // Shows or hides the eyebrow for the eyes Eye1 shows now (eyebrowShownWith).
  void applyEyebrowRule();

 private:
  engine::Node& editor_;
};

}  // namespace doll

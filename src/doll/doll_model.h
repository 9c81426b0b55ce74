#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "doll/doll_state.h"
#include "doll/doll_view.h"
#include "doll/slot_groups.h"

namespace doll {

// What the doll is: for every slot its variant, tint and shown flag, and the stacking of every
// swap pair, with the doll's rules as operations on that value (the slot rule, linked groups,
// toggles, the eyebrow rule; slot_rules.h). The truth about the doll lives here; the scene is
// its view.
// Every operation that changes something hands exactly that change to the view at once, in
// the order it makes it, and nothing when it changes nothing.
//
// A copy holds the same doll but shows it nowhere: only the model the view was set on writes.
class DollModel {
 public:
  // Where the doll is shown: the art's facts the rules need, and what it shows now.
  struct Facts {
    std::vector<int> variantCounts;   // per snapshotSlots(); 0 for a slot the art lacks
    std::array<bool, 8> swappable{};  // per stackingPairs(): slot and marker both there
    DollSnapshot shown;               // the state the view shows
  };

  // No slots: every operation does nothing, every slot reads as missing.
  DollModel();
  explicit DollModel(Facts facts);
  DollModel(const DollModel& other);
  DollModel& operator=(const DollModel& other);

  // The view that shows every change from now on (null: none). It must show state() now.
  void setView(DollView* view) { view_ = view; }
  // Whether the model holds the slots of a doll (it was made from a view's facts).
  bool holdsDoll() const { return holdsDoll_; }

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
  // `Watermark` is no part of the doll: it is only handed to the view.
  void setShown(std::string_view slot, bool shown);
  bool isShown(std::string_view slot) const;

  // The slot and its marker exchange stacking positions. Only the pairs of stackingPairs().
  void stackingSwap(std::string_view slot, std::string_view marker);

  // Shows or hides the eyebrow for the eyes Eye1 shows now (eyebrowShownWith).
  void applyEyebrowRule();

  // The doll as a value.
  const DollSnapshot& state() const { return state_; }
  // Makes the doll `snap`: variants, shown flags, tints slot by slot, the eyebrow rule, then
  // stacking. Only what differs changes. Slots the snapshot lacks stay.
  void assign(const DollSnapshot& snap);
  // Counts the changes made: equal counts, equal doll.
  std::uint64_t revision() const { return revision_; }

 private:
  // The slot's index when the doll has it, else -1.
  int held(std::string_view slot) const;
  void changed() { ++revision_; }

  std::vector<int> counts_;
  std::array<bool, 8> swappable_{};
  DollSnapshot state_;
  bool holdsDoll_ = false;
  std::uint64_t revision_ = 0;
  DollView* view_ = nullptr;
};

}  // namespace doll

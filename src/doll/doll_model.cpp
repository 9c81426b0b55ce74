/*
 * Keeps the doll as a value and passes real changes on to the view. A setter finds the slot with
 * `held`, returns if nothing would differ, writes the state, raises the revision and only then
 * calls the view. The `rules` functions work on the model itself, and `assign` replays a snapshot
 * through the same setters, so both get these checks too.
 */
#include "doll/doll_model.h"

#include <algorithm>

#include "doll/slot_rules.h"

namespace doll {
namespace {

constexpr std::string_view kWatermark = "Watermark";

// What a view without the doll's slots shows: every slot missing.
DollSnapshot noDoll() {
  DollSnapshot s;
  s.slots.assign(snapshotSlots().size(), SlotState{0, {}, false});
  return s;
}

}  // namespace

// Zero counts make `held` refuse every slot, which is what turns each operation into a no-op.
DollModel::DollModel() : counts_(snapshotSlots().size(), 0), state_(noDoll()) {}

DollModel::DollModel(Facts facts)
    : counts_(std::move(facts.variantCounts)),
      swappable_(facts.swappable),
      state_(std::move(facts.shown)),
      holdsDoll_(true) {
  // Both lists are brought to the length of `snapshotSlots()`, so an index from `held` fits
  // either. Slots added here get count 0 and read as missing.
  counts_.resize(snapshotSlots().size(), 0);
  state_.slots.resize(snapshotSlots().size(), SlotState{0, {}, false});
}

// `view_` is not copied and stays null, so changes to the copy never reach the scene.
DollModel::DollModel(const DollModel& other)
    : counts_(other.counts_),
      swappable_(other.swappable_),
      state_(other.state_),
      holdsDoll_(other.holdsDoll_),
      revision_(other.revision_) {}

DollModel& DollModel::operator=(const DollModel& other) {
  if (this == &other) return *this;
  counts_ = other.counts_;
  swappable_ = other.swappable_;
  state_ = other.state_;
  holdsDoll_ = other.holdsDoll_;
  revision_ = other.revision_;
  // Assigning also drops this model's own view, so `setView` has to be called again afterwards.
  view_ = nullptr;
  return *this;
}

int DollModel::held(std::string_view slot) const {
  const int i = snapshotIndex(slot);
  // A slot with a known name but no variants in the art counts as missing, just like an unknown
  // name.
  return i >= 0 && counts_[static_cast<std::size_t>(i)] > 0 ? i : -1;
}

void DollModel::setVariant(std::string_view slot, int n) {
  const int i = held(slot);
  if (i < 0) return;
  const auto at = static_cast<std::size_t>(i);
  // `held` guarantees a count of at least 1, which `std::clamp` needs for a valid range. With 5
  // variants, 0 gives 1 and 9 gives 5.
  const int v = std::clamp(n, 1, counts_[at]);
  if (state_.slots[at].variant == v) return;
  state_.slots[at].variant = v;
  changed();
  if (view_) view_->setVariant(slot, v);
}

void DollModel::setGroupVariant(std::string_view anyMember, int n) {
  rules::setGroupVariant(*this, anyMember, n);
}

int DollModel::currentVariant(std::string_view slot) const {
  const int i = held(slot);
  return i < 0 ? 0 : state_.slots[static_cast<std::size_t>(i)].variant;
}

int DollModel::randomPick(std::string_view anyMember, int n, const RandomDraw& draw) {
  return rules::randomPick(*this, anyMember, n, draw);
}

void DollModel::toggle(std::string_view anyMember, int n) { rules::toggle(*this, anyMember, n); }

void DollModel::setTint(std::string_view slot, const engine::ColorTransform& tint) {
  const int i = held(slot);
  if (i < 0) return;
  engine::ColorTransform& t = state_.slots[static_cast<std::size_t>(i)].tint;
  if (t == tint) return;
  t = tint;
  changed();
  if (view_) view_->setTint(slot, tint);
}

engine::ColorTransform DollModel::tint(std::string_view slot) const {
  const int i = held(slot);
  return i < 0 ? engine::ColorTransform{} : state_.slots[static_cast<std::size_t>(i)].tint;
}

void DollModel::setShown(std::string_view slot, bool shown) {
  // Handled before `held` and without `changed()`, so showing or hiding it leaves the state and
  // the revision alone.
  if (slot == kWatermark) {
    if (view_ && holdsDoll_) view_->setShown(slot, shown);
    return;
  }
  const int i = held(slot);
  if (i < 0) return;
  bool& s = state_.slots[static_cast<std::size_t>(i)].shown;
  if (s == shown) return;
  s = shown;
  changed();
  if (view_) view_->setShown(slot, shown);
}

bool DollModel::isShown(std::string_view slot) const {
  const int i = held(slot);
  return i >= 0 && state_.slots[static_cast<std::size_t>(i)].shown;
}

void DollModel::stackingSwap(std::string_view slot, std::string_view marker) {
  const auto pairs = stackingPairs();
  for (std::size_t i = 0; i < pairs.size() && i < swappable_.size(); ++i) {
    if (pairs[i].slot != slot || pairs[i].marker != marker) continue;
    // When the art lacks the slot or its marker, the flag must not flip, or the state would record
    // a swap the scene cannot show.
    if (!swappable_[i]) return;
    state_.swapped[i] = !state_.swapped[i];
    changed();
    if (view_) view_->stackingSwap(slot, marker);
    return;
  }
}

void DollModel::applyEyebrowRule() { rules::applyEyebrowRule(*this); }

void DollModel::assign(const DollSnapshot& snap) {
  const auto names = snapshotSlots();
  const std::size_t count = std::min(names.size(), snap.slots.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Slots this art lacks are skipped, whatever the snapshot says of them.
    if (counts_[i] == 0) continue;
    const SlotState& want = snap.slots[i];
    setVariant(names[i], want.variant);
    setShown(names[i], want.shown);
    setTint(names[i], want.tint);
  }
  // Runs after the loop because it depends on the variant `Eye1` has ended up with, and it may
  // overrule the eyebrow's shown flag from the snapshot.
  applyEyebrowRule();
  const auto pairs = stackingPairs();
  // `stackingSwap` flips a pair rather than setting it, so it is called only where the flags
  // differ; swapping a pair that already matches would undo it.
  for (std::size_t i = 0; i < pairs.size() && i < snap.swapped.size(); ++i)
    if (state_.swapped[i] != snap.swapped[i]) stackingSwap(pairs[i].slot, pairs[i].marker);
}

}  // namespace doll

/*
 * Builds the pickers that carry out random colours, one for each row of a fixed table, and stores
 * them in the app state. What a picker tints is not in the table: it is gathered from the target
 * codes that name the picker as their random1 or random2. A row's name must therefore match the
 * name used there exactly, or its clicks tint nothing.
 */
#include "color/hidden_pickers.h"

#include <algorithm>

#include "color/target_codes.h"
#include "zelwick/utils/qel_colorpicker.h"

namespace color {

std::span<const HiddenPickerRow> hiddenPickerRows() {
  // Some names differ from their slots (Background2colors tints Background1): they are the
  // names the rest of the app calls them by. The strands and tails go first-then-second.
  static const HiddenPickerRow rows[] = {
      {"Background2colors", 16},
      {"Effectcolors", 16},
      {"Background3part1colors", 16},
      {"Background3part2colors", 16},
      {"Background3part3colors", 16},
      {"Mouthcolors", 16},
      {"Eyebrowcolors", 16},
      {"Eye2colors", 16},
      {"Eye3colors", 16},
      {"Skin1colors", 16},
      {"Skin2colors", 16},
      {"Bodyextra1colors", 16},
      {"Bodyextra2colors", 16},
      {"Bodyextra2part2colors", 16},
      {"Bodyextra3colors", 16},
      {"Bodyextra3part2colors", 16},
      {"Hairfront1colors", 16},
      {"Hairfront2colors", 16},
      {"Hairback1colors", 18},
      {"Hairback2colors", 18},
      {"Hairstrand1colors", 18},
      {"Hairstrand2colors", 18},
      {"Hairtail1colors", 18},
      {"Hairtail2colors", 18},
      {"Torso1colors", 16},
      {"Torso2colors", 16},
      {"Bottomwear1colors", 16},
      {"Bottomwear2colors", 16},
      {"Coat1colors", 16},
      {"Coat2colors", 16},
      {"Shoe1colors", 18},
      {"Shoe2colors", 18},
      {"Bonusitem11colors", 16},
      {"Bonusitem22colors", 16},
      {"Bonusitem3colors", 16},
      {"Bonusitem4colors", 16},
      {"Bonusitem5colors", 16},
      {"Bonusitem6colors", 16},
  };
  return rows;
}

// Goes through every target code, since several may name the same picker. Slots come in code
// order, a code's first palette before its second, and repeats are kept; an unknown name gives an
// empty list.
std::vector<std::string_view> hiddenPickerTints(std::string_view picker) {
  std::vector<std::string_view> slots;
  for (const TargetCode& c : targetCodes()) {
    if (c.random1 == picker) slots.insert(slots.end(), c.first.begin(), c.first.end());
    if (c.random2 == picker) slots.insert(slots.end(), c.second.begin(), c.second.end());
  }
  return slots;
}

std::string hiddenPickerHandler(std::string_view picker) {
  std::string h(picker);
  // Drops a single final s, so Coat1colors gives Coat1color; a name without one stays whole.
  if (!h.empty() && h.back() == 's') h.pop_back();
  return h;
}

void HiddenPickers::create() {
  auto& pickers = ctx_.state().hiddenPickers;
  if (!pickers.empty()) return;
  pickers.reserve(hiddenPickerRows().size());
  for (const HiddenPickerRow& row : hiddenPickerRows()) {
    auto p = std::make_unique<zelwick::utils::QelColorpicker>(row.columns, std::string(row.name));
    p->AddColorsFromScheme("AllColors");
    // The slot list is worked out once, here, and kept in the handler as views, so the text of the
    // target codes must outlive the pickers. The handler also holds this object, which must
    // therefore last as long as the pickers in the app state can be clicked. The doll is asked for
    // at each click.
    p->AddButtonEventhandlers(
        {engine::HandlerKey(hiddenPickerHandler(row.name)),
         [this, tints = hiddenPickerTints(row.name)](const engine::PointerEvent& e) {
           doll::DollModel& doll = ctx_.doll();
           for (std::string_view slot : tints) doll.setTint(slot, e.currentTarget->tint());
         }});
    pickers.push_back(std::move(p));
  }
}

}  // namespace color

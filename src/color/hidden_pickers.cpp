#include "color/hidden_pickers.h"

#include "zelwick/utils/qel_colorpicker.h"

namespace color {

std::span<const HiddenPickerRow> hiddenPickerRows() {
  // Some names differ from their slots (Background2colors tints Background1): they are the
  // names the rest of the app calls them by.
  static const std::vector<HiddenPickerRow> rows = {
      {"Background2colors", 16, "Background2color", {"Background1"}},
      {"Effectcolors", 16, "Effectcolor", {"Effect"}},
      {"Background3part1colors", 16, "Background3part1color", {"Background2"}},
      {"Background3part2colors", 16, "Background3part2color", {"Background3"}},
      {"Background3part3colors", 16, "Background3part3color", {"Background4"}},
      {"Mouthcolors", 16, "Mouthcolor", {"Mouth2"}},
      {"Eyebrowcolors", 16, "Eyebrowcolor", {"Eyebrow"}},
      {"Eye2colors", 16, "Eye2color", {"Eye2"}},
      {"Eye3colors", 16, "Eye3color", {"Eye3"}},
      {"Skin1colors", 16, "Skin1color", {"Skincolor"}},
      {"Skin2colors", 16, "Skin2color", {"Skincolor2", "Nose"}},
      {"Bodyextra1colors", 16, "Bodyextra1color", {"Bodyextra1"}},
      {"Bodyextra2colors", 16, "Bodyextra2color", {"Bodyextra2"}},
      {"Bodyextra2part2colors", 16, "Bodyextra2part2color", {"Bodyextra2part2"}},
      {"Bodyextra3colors", 16, "Bodyextra3color", {"Bodyextra3"}},
      {"Bodyextra3part2colors", 16, "Bodyextra3part2color", {"Bodyextra3part2"}},
      {"Hairfront1colors", 16, "Hairfront1color", {"Hairfront1"}},
      {"Hairfront2colors", 16, "Hairfront2color", {"Hairfront2"}},
      {"Hairback1colors", 18, "Hairback1color", {"Hairback1"}},
      {"Hairback2colors", 18, "Hairback2color", {"Hairback2"}},
      {"Hairstrand2colors", 18, "Hairstrand2color", {"Hairstrand2"}},
      {"Hairstrand1colors", 18, "Hairstrand1color", {"Hairstrand1"}},
      {"Hairtail2colors", 18, "Hairtail2color", {"Hairtail2"}},
      {"Hairtail1colors", 18, "Hairtail1color", {"Hairtail1"}},
      {"Torso1colors", 16, "Torso1color", {"Torso1"}},
      {"Torso2colors", 16, "Torso2color", {"Torso2"}},
      {"Bottomwear1colors", 16, "Bottomwear1color", {"Bottomwear1"}},
      {"Bottomwear2colors", 16, "Bottomwear2color", {"Bottomwear2"}},
      {"Coat1colors", 16, "Coat1color", {"Coat1"}},
      {"Coat2colors", 16, "Coat2color", {"Coat2", "Coat3"}},
      {"Shoe1colors", 18, "Shoe1color", {"Shoe1"}},
      {"Shoe2colors", 18, "Shoe2color", {"Shoe2"}},
      {"Bonusitem11colors", 16, "Bonusitem11color", {"Bonusitem1"}},
      {"Bonusitem22colors", 16, "Bonusitem22color", {"Bonusitem2"}},
      {"Bonusitem3colors", 16, "Bonusitem3color", {"Bonusitem3"}},
      {"Bonusitem4colors", 16, "Bonusitem4color", {"Bonusitem4"}},
      {"Bonusitem5colors", 16, "Bonusitem5color", {"Bonusitem5"}},
      {"Bonusitem6colors", 16, "Bonusitem6color", {"Bonusitem6"}},
  };
  return rows;
}

void HiddenPickers::create() {
  auto& pickers = ctx_.state().hiddenPickers;
  if (!pickers.empty()) return;
  pickers.reserve(hiddenPickerRows().size());
  for (const HiddenPickerRow& row : hiddenPickerRows()) {
    auto p = std::make_unique<zelwick::utils::QelColorpicker>(row.columns, std::string(row.name));
    p->AddColorsFromScheme("AllColors");
    const auto* tints = &row.tints;
    p->AddButtonEventhandlers({row.handler, [this, tints](const engine::PointerEvent& e) {
                                 doll::Doll doll = ctx_.doll();
                                 for (std::string_view slot : *tints)
                                   doll.setTint(slot, e.currentTarget->tint());
                               }});
    pickers.push_back(std::move(p));
  }
}

}  // namespace color

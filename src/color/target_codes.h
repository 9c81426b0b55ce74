#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace color {

// What a swatch of each palette tints under a target code, and which hidden picker each
// random button asks. One table for every family: the family only chooses the colours.
struct TargetCode {
  int code;
  std::vector<std::string_view> first, second;  // slots, in the order they are tinted
  std::string_view random1, random2;            // hidden pickers; empty: nothing
};

// The row of `code`, or null for code 1, the unused codes and anything else: no target.
const TargetCode* targetCode(int code);
std::span<const TargetCode> targetCodes();

// A button that chooses a target on one of the panel's pages.
struct TargetButton {
  std::string_view name;
  int page;
  int code;
  double markerX, markerY;
  bool coverSecondPalette;
};
std::span<const TargetButton> targetButtons();

// What each page's set-up sets.
struct PageSetup {
  int page;
  int code;
  bool markerShown;
  bool coverSecondPalette;
};
const PageSetup& pageSetup(int page);  // page 1..13

inline constexpr double kMarkerX = 120, kMarkerY = 310;

}  // namespace color

#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "app/core/app_context.h"

namespace color {

// One hidden random-colour picker: its name, columns, handler and the slots it tints.
struct HiddenPickerRow {
  std::string_view name;
  int columns;
  std::string_view handler;
  std::vector<std::string_view> tints;  // in the order they are tinted
};
// The 38, in the order they are created.
std::span<const HiddenPickerRow> hiddenPickerRows();

// The pickers behind every random colour: each holds the 285 colours of "AllColors" and tints
// its target when SetRandomColor clicks one of its swatches. They sit in no container.
// Sets AppState::hiddenPickers.
class HiddenPickers {
 public:
  explicit HiddenPickers(app::AppContext& ctx) : ctx_(ctx) {}
  // The last step of the editor screen's set-up; only the first call builds.
  void create();

 private:
  app::AppContext& ctx_;
};

}  // namespace color

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "context/app_context.h"

namespace color {

// One hidden random-colour picker: its name and columns.
struct HiddenPickerRow {
  std::string_view name;
  int columns;
};
// The 38, in the order they are created and Random colours asks them.
std::span<const HiddenPickerRow> hiddenPickerRows();
// The slots a picker tints, in the order it tints them: those the target codes give it.
std::vector<std::string_view> hiddenPickerTints(std::string_view picker);
// Its click handler's name: the picker's name without the plural.
std::string hiddenPickerHandler(std::string_view picker);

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

#pragma once

#include <string_view>

#include "context/app_context.h"

namespace saving {

// The save button of each tool bar and its greyed look, shown in its place while saving is
// off (zoomed in).
struct SaveButton {
  std::string_view button;
  std::string_view disabled;
};
inline constexpr SaveButton kSaveButtons[] = {
    {"Savepicbutton", "Savepicbuttonfalse"},
    {"Savepicbuttonlandscape", "Savepicbuttonlandscapefalse"},
};

// Both tool bars' save buttons, enabled or greyed.
inline void showSaveButtons(app::AppContext& ctx, bool enabled) {
  for (const SaveButton& b : kSaveButtons) {
    ctx.setShown(b.button, enabled);
    ctx.setShown(b.disabled, !enabled);
  }
}

}  // namespace saving

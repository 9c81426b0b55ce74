#include "app/taps/closing_taps.h"

namespace app {

ClosingTaps::ClosingTaps(AppContext& ctx) {
  // The confirmation box closes on each of its buttons; the shared place of the item pages
  // and the colour panel changes on both of its switches. (The storage box arms it itself,
  // on whichever way it closes.)
  for (const char* closing : {"areyousureboxyes", "areyousureboxno", "dontshowagain", "Gotocolors", "Gotoitems"})
    ctx.onClick(closing, "absorbDoubleTap", [&ctx](const engine::PointerEvent&) { ctx.stage().absorbDoubleTap(); });
}

}  // namespace app

#include "app/taps/closing_taps.h"

namespace app {

ClosingTaps::ClosingTaps(AppContext& ctx) {
  // The confirmation box closes on each of its buttons; Gotoitems closes the colour panel over
  // the item page. (The storage box arms it itself, on whichever way it closes.)
  for (const char* closing : {"areyousureboxyes", "areyousureboxno", "dontshowagain", "Gotoitems"})
    ctx.onClick(closing, "absorbDoubleTap",
                [&ctx](const engine::PointerEvent&) { ctx.stage().absorbDoubleTap(); });
}

}  // namespace app

#pragma once

#include "app/core/app_context.h"

namespace app {

// The zoom buttons of both tool bars: the doll and its backdrop at twice the size the
// relayout gave them, growing down and sideways from the banner strip, and back. Saving is
// not offered while zoomed. Field it owns in AppState: zoomstate (the relayout and the
// editor set-up also set it to 1). Each button shows "-" while zoomed (its child
// `<button>minus`), whatever set the state.
class Zoom {
 public:
  explicit Zoom(AppContext& ctx);
  ~Zoom();
  Zoom(const Zoom&) = delete;
  Zoom& operator=(const Zoom&) = delete;

  void zoombuttonClick();

 private:
  void scaleDoll(double factor);
  void showSaveButtons(bool enabled);
  void showZoomLook();

  AppContext& ctx_;
};

}  // namespace app

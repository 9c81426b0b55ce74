#pragma once

#include "app/core/app_context.h"
#include "app/layout/editor_curtain.h"

namespace app {

// Fitting the screens to the window: the start-screen fit and the editor's three layouts,
// chosen by the screen's shape. Fields it owns in AppState: Resizetimer; every relayout also
// sets zoomstate back to 1.
class Layout {
 public:
  explicit Layout(AppContext& ctx) : ctx_(ctx), curtain_(ctx) {}

  void resizeListener1();
  void resizeListener();
  void callresizetimer();

  // Start-screen fit on every resize, until the start button ends it.
  void followResizesOnStartScreen();
  void stopFollowingResizesOnStartScreen();
  // Editor relayout on every resize.
  void followResizesOnEditor();
  // Hides the editor until its first relayout (see EditorCurtain).
  void raiseCurtain(std::uint32_t rgb) { curtain_.raise(rgb); }

 private:
  struct EditorNodes;
  EditorNodes editorNodes();
  void showNarrowBars(bool narrow);
  void placeDollBetween(EditorNodes& n, double w, double h);
  void portraitLayout(int w, int h);
  void wideLayout(int w, int h);
  void middleLayout(int w, int h);

  AppContext& ctx_;
  EditorCurtain curtain_;
};

}  // namespace app

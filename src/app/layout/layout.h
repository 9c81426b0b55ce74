#pragma once

#include <optional>

#include "app/layout/editor_curtain.h"
#include "context/app_context.h"

namespace app {

// Fitting the screens to the window: the start-screen fit and the editor's three layouts,
// chosen by the screen's shape. Fields it owns in AppState: Resizetimer; every relayout also
// sets zoomstate back to 1.
class Layout {
 public:
  explicit Layout(AppContext& ctx) : ctx_(ctx), curtain_(ctx) {}
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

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

  // The height in screen pixels of the strip the editor keeps for the banner, while it shows.
  std::optional<double> bannerSpaceHeight() const;

 private:
  struct EditorNodes;
  EditorNodes editorNodes();
  void showNarrowBars(bool narrow);
  void placeDollBetween(EditorNodes& n, double w, double h);
  void portraitLayout(int w, int h);
  void wideLayout(int w, int h);
  void middleLayout(int w, int h);

  // The relayout works on nodes the art may lack; a stand-in of this unit's own keeps the
  // formulas total.
  engine::Node& orStandIn(engine::Node* n) { return n ? *n : standIn_; }

  AppContext& ctx_;
  engine::Node standIn_{""};
  EditorCurtain curtain_;
};

}  // namespace app

#include "app/layout/layout.h"

#include <algorithm>

#include "context/layout_metrics.h"
#include "export/save_buttons.h"

namespace app {
namespace {

using engine::Node;
using namespace app::metrics;

void widthUniform(Node& n, double w) {
  n.setWidth(w);
  n.setScaleY(n.scaleX());
}

void heightUniform(Node& n, double h) {
  n.setHeight(h);
  n.setScaleX(n.scaleY());
}

void centre(Node& n, double w, double h) {
  n.setPosition((w - n.width()) / 2, (h - n.height()) / 2);
}

// The tab bar and the tool bar hang from below the banner strip and must end above the item
// page host: on shapes where the scale the layout gives them would make them reach it (about
// 0.64 to 0.70 wide for high), they take the largest scale that still ends above it.
void fitBarsAbove(Node& tabs, Node& tools, double top, double bottom) {
  const double room = bottom - kBarInset - top;
  for (Node* bar : {&tabs, &tools})
    if (bar->height() > room && bar->scaleY() > 0) {
      const double s = bar->scaleY() * room / bar->height();
      tabs.setScale(std::min(tabs.scaleY(), s));
      tools.setScale(std::min(tools.scaleY(), s));
    }
}

}  // namespace

// Measures the strip as it stands on the stage, with its ancestors' placement applied. Nothing is
// returned when the node is missing, hidden itself or has no area, so callers can tell that from a
// height.
std::optional<double> Layout::bannerSpaceHeight() const {
  const Node* space = ctx_.child("Banneradspace");
  if (!space || !space->visible()) return std::nullopt;
  engine::Rect r = space->globalPlacement().apply(space->contentBounds());
  if (r.empty()) return std::nullopt;
  return r.h;
}

void Layout::followResizesOnStartScreen() {
  ctx_.stage().resizeListeners().add("resizeListener1", [this] { resizeListener1(); });
}

void Layout::stopFollowingResizesOnStartScreen() {
  // Removal goes by name, so this must match the name used when adding. The editor's listener has
  // another name and isn't touched.
  ctx_.stage().resizeListeners().remove("resizeListener1");
}

void Layout::followResizesOnEditor() {
  ctx_.stage().resizeListeners().add("resizeListener", [this] { resizeListener(); });
}

void Layout::resizeListener1() {
  const double w = ctx_.stage().width(), h = ctx_.stage().height();
  Node& first = orStandIn(ctx_.find("Firstassets"));
  Node& menu = orStandIn(ctx_.find("GDPR_Menu"));
  // The narrow case fits both nodes to the width, the other fits the start screen to the height.
  // They are centred only after scaling, as centre() reads the new size.
  if (w < kNarrowStartRatio * h) {
    widthUniform(first, w);
    centre(first, w, h);
    widthUniform(menu, w);
    centre(menu, w, h);
  } else {
    heightUniform(first, h);
    centre(first, w, h);
    // The menu's width follows the screen's height here, not its width.
    widthUniform(menu, h);
    centre(menu, w, h);
  }
  // The consent menu's backdrop covers the whole screen, whatever its shape.
  if (Node* backdrop = ctx_.find("GDPR_Backdrop")) {
    // Width and height are set separately, so the backdrop is stretched to the screen's shape.
    backdrop->setPosition(0, 0);
    backdrop->setWidth(w);
    backdrop->setHeight(h);
  }
}

void Layout::callresizetimer() {
  AppState& s = ctx_.state();
  // Resizetimer must be set before this is called; resizeListener() alone copes with a null one.
  s.Resizetimer->start();
  s.Resizetimer->ticks().add("resizeListener", [this] { resizeListener(); });
}

void Layout::resizeListener() {
  const int w = ctx_.stage().width(), h = ctx_.stage().height();
  // Both comparisons are strict, so a screen exactly on either ratio gets the middle layout.
  if (w < kPortraitRatio * h)
    portraitLayout(w, h);
  else if (w > kWideRatio * h)
    wideLayout(w, h);
  else
    middleLayout(w, h);

  AppState& s = ctx_.state();
  ctx_.services().log.line("eventcalled");
  // Ends the run begun by callresizetimer(). A relayout caused by a resize comes here too, so it
  // also cancels a pending tick.
  if (s.Resizetimer) s.Resizetimer->stop();
  // The layout has undone any zoom by placing the doll anew, so the state has to follow.
  s.zoomstate = 1;
  saving::showSaveButtons(ctx_, true);
  // Comes last, so that the nodes are in place before they show through. Later relayouts call it
  // as well, and then it does nothing unless the curtain was raised again.
  curtain_.lift();
}

// The nodes a relayout moves, all direct children of the root on the editor screen.
struct Layout::EditorNodes {
  Node& color;
  Node& banner;
  Node& bg;
  Node& character;
  Node& panels2;
  Node& panels1;
  Node& panels3;
  Node& tabsWide;
  Node& toolsWide;
  Node& boxes;
};

Layout::EditorNodes Layout::editorNodes() {
  return {orStandIn(ctx_.child("Panels2color")),     orStandIn(ctx_.child("Banneradspace")),
          orStandIn(ctx_.child("Background")),       orStandIn(ctx_.child("Character")),
          orStandIn(ctx_.child("Panels2")),          orStandIn(ctx_.child("Panels1")),
          orStandIn(ctx_.child("Panels3")),          orStandIn(ctx_.child("Panels1landscape")),
          orStandIn(ctx_.child("Panels3landscape")), orStandIn(ctx_.child("Settingboxes"))};
}

// The bars of the portrait and middle layouts, and the buttons that swap the item pages and
// the colour panel, which share one place there.
void Layout::showNarrowBars(bool narrow) {
  ctx_.setShown("Panels3landscape", !narrow);
  ctx_.setShown("Panels1landscape", !narrow);
  ctx_.setShown("Panels3", narrow);
  ctx_.setShown("Panels1", narrow);
  ctx_.setShown("Gotocolors", narrow);
  ctx_.setShown("Gotoitems", narrow);
}

// Doll and backdrop fill the room between the banner strip and the colour panel, centred.
void Layout::placeDollBetween(EditorNodes& n, double W, double H) {
  // Takes what the panel and banner leave over, so both must be sized first: 800 - 250 - 50 gives
  // a backdrop 500 high. A wide screen leaves equal margins at its sides.
  heightUniform(n.bg, H - n.color.height() - n.banner.height());
  n.bg.setPosition((W - n.bg.width()) / 2, n.banner.height());
  n.character.setScale(n.bg.scaleY());
  n.character.setPosition(n.bg.x(), n.bg.y());
}

void Layout::portraitLayout(int W, int H) {
  EditorNodes n = editorNodes();
  n.color.setVisible(false);
  widthUniform(n.banner, W);
  n.banner.setPosition((W - n.banner.width()) / 2, 0);
  widthUniform(n.color, W);
  n.color.setPosition((W - n.color.width()) / 2, H - n.color.height());
  placeDollBetween(n, W, H);
  n.panels2.setScale(n.color.scaleY());
  n.panels2.setPosition(n.color.x(), n.color.y());
  n.panels1.setScale(n.panels2.scaleY());
  n.panels1.setPosition(kBarInset, n.banner.height() + kBarInset);
  n.panels3.setScale(n.panels2.scaleY());
  fitBarsAbove(n.panels1, n.panels3, n.panels1.y(), n.panels2.y());
  n.panels3.setPosition(W - kToolBarShownShare * n.panels3.width() - kToolBarRightGap,
                        n.banner.height() + kBarInset);
  widthUniform(n.boxes, kDialogShare * W);
  centre(n.boxes, W, H);
  showNarrowBars(true);
  ctx_.services().log.line("mode1");
}

void Layout::wideLayout(int W, int H) {
  EditorNodes n = editorNodes();
  n.color.setVisible(true);
  n.panels2.setVisible(true);
  // The strip is as wide as the screen and a fifth as high, whatever its picture's shape.
  n.banner.setWidth(W);
  n.banner.setHeight(kWideBannerHeight * H);
  n.banner.setPosition((W - n.banner.width()) / 2, 0);
  // The backdrop's height fixes the scale of everything below except the dialog boxes, so it comes
  // before them.
  heightUniform(n.bg, H - n.banner.height());
  n.bg.setPosition(wideBackdropX(W, n.bg.width()), n.banner.height());
  n.character.setScale(n.bg.scaleY());
  n.character.setPosition(n.bg.x(), n.bg.y());
  n.tabsWide.setScale(n.bg.scaleY());
  n.tabsWide.setPosition(W / 2.0, n.banner.height());
  n.panels2.setScale(n.bg.scaleX());
  // Each panel in this column starts where the one above ends, so scale and position must be set
  // in this order, from the tabs down to the tools.
  n.panels2.setPosition(n.tabsWide.x(), n.tabsWide.height() + n.banner.height());
  n.color.setScale(n.bg.scaleX());
  n.color.setPosition(n.panels2.x(), n.panels2.y() + n.panels2.height());
  n.toolsWide.setScale(n.bg.scaleY());
  n.toolsWide.setPosition(n.tabsWide.x(), n.color.y() + n.color.height());
  // Dialogs are fitted to the height here, the shorter side of a wide screen; the other two
  // layouts fit them to the width.
  heightUniform(n.boxes, kDialogShare * H);
  centre(n.boxes, W, H);
  showNarrowBars(false);
  ctx_.services().log.line("mode2");
}

void Layout::middleLayout(int W, int H) {
  EditorNodes n = editorNodes();
  n.color.setVisible(false);
  widthUniform(n.banner, W);
  n.banner.setPosition((W - n.banner.width()) / 2, 0);
  heightUniform(n.color, kMiddleColorHeight * H);
  n.color.setPosition((W - n.color.width()) / 2, H - n.color.height());
  n.panels2.setScale(n.color.scaleX());
  n.panels2.setPosition(n.color.x(), n.color.y());
  placeDollBetween(n, W, H);
  heightUniform(n.panels1, kMiddleTabsHeight * H);
  n.panels1.setPosition(kMiddleTabsX * W, kBarInset + n.banner.height());
  n.panels3.setScale(n.panels1.scaleY());
  fitBarsAbove(n.panels1, n.panels3, n.panels1.y(), n.panels2.y());
  n.panels3.setPosition(W - kToolBarShownShare * n.panels3.width() - kToolBarRightGap,
                        kBarInset + n.banner.height());
  widthUniform(n.boxes, kDialogShare * W);
  centre(n.boxes, W, H);
  showNarrowBars(true);
  ctx_.services().log.line("mode3");
}

}  // namespace app

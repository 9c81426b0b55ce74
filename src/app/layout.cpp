// Fitting the screens to the window: the start-screen fit and the editor's three layouts.
#include "app/app_root.h"

namespace app {
namespace {

using engine::Node;

// Sets the width, then copies the resulting horizontal scale to the vertical one, so the node
// keeps its proportions.
void widthUniform(Node& n, double w) {
  n.setWidth(w);
  n.setScaleY(n.scaleX());
}

void heightUniform(Node& n, double h) {
  n.setHeight(h);
  n.setScaleX(n.scaleY());
}

// Works from the node's present size, so it has to come after any scaling: a node 600 wide on a
// screen 1000 wide lands at x = 200.
void centre(Node& n, double w, double h) {
  n.setPosition((w - n.width()) / 2, (h - n.height()) / 2);
}

// The relayout works on nodes the art may lack; a stand-in keeps the formulas total.
Node& orDummy(Node* n) {
  // All missing nodes share this one object, so it carries whatever scale and position were last
  // written to it. No formula should count on its values.
  static Node dummy("");
  return n ? *n : dummy;
}

}  // namespace

bool AppRoot::isWide() const {
  return stage_.width() > kWideRatio * stage_.height();
}

void AppRoot::resizeListener1() {
  const double w = stage_.width(), h = stage_.height();
  Node& first = orDummy(find("Firstassets"));
  Node& menu = orDummy(find("GDPR_Menu"));
  // On a screen 1000 high the switch is at a width of about 720.7: at 720 the start screen fits
  // the width, at 721 the height.
  if (w < 0.7207207207207207 * h) {
    widthUniform(first, w);
    centre(first, w, h);
    widthUniform(menu, w);
    centre(menu, w, h);
  } else {
    heightUniform(first, h);
    centre(first, w, h);
    // The menu's width comes from the screen's height here. On a 1600 by 900 screen it is 900 wide
    // and starts at x = 350.
    widthUniform(menu, h);
    centre(menu, w, h);
  }
}

void AppRoot::callresizetimer() {
  Resizetimer->start();
  // The first tick does the relayout, and resizeListener() then stops the timer, so one start
  // gives one relayout.
  Resizetimer->ticks().add("resizeListener", [this] { resizeListener(); });
}

void AppRoot::resizeListener() {
  const int w = stage_.width(), h = stage_.height();
  // For a height of 1000, a width of 650 takes the portrait layout. Widths between the two ratios,
  // both ends included, fall to the middle one.
  if (w < 0.7 * h)
    portraitLayout(w, h);
  else if (w > kWideRatio * h)
    wideLayout(w, h);
  else
    middleLayout(w, h);

  services_.log.line("eventcalled");
  if (Resizetimer) Resizetimer->stop();
  // The layouts have just put the doll back at its unzoomed place and scale, so the state must say
  // so too.
  zoomstate = 1;
  setShown("Savepicbutton", true);
  setShown("Savepicbuttonlandscape", true);
  setShown("Savepicbuttonfalse", false);
  setShown("Savepicbuttonlandscapefalse", false);
}

// The nodes a relayout moves, all direct children of the root on the editor screen.
struct AppRoot::EditorNodes {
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

AppRoot::EditorNodes AppRoot::editorNodes() {
  // The braces fill EditorNodes by position and each member is a Node&, so two entries in the
  // wrong order would still compile. Keep this in step with the struct.
  return {orDummy(editorChild("Panels2color")), orDummy(editorChild("Banneradspace")),
          orDummy(editorChild("Background")),   orDummy(editorChild("Character")),
          orDummy(editorChild("Panels2")),      orDummy(editorChild("Panels1")),
          orDummy(editorChild("Panels3")),      orDummy(editorChild("Panels1landscape")),
          orDummy(editorChild("Panels3landscape")), orDummy(editorChild("Settingboxes"))};
}

// The bars of the portrait and middle layouts, and the buttons that swap the item pages and
// the colour panel, which share one place there.
void AppRoot::showNarrowBars(bool narrow) {
  setShown("Panels3landscape", !narrow);
  setShown("Panels1landscape", !narrow);
  setShown("Panels3", narrow);
  setShown("Panels1", narrow);
  setShown("Gotocolors", narrow);
  setShown("Gotoitems", narrow);
}

// Doll and backdrop fill the room between the banner strip and the colour panel, centred.
void AppRoot::placeDollBetween(EditorNodes& n, double W, double H) {
  // Banner and colour panel must have their final heights by now. With H = 1000, a panel of 300
  // and a banner of 100, the backdrop gets 600. The doll then copies its scale and position, which
  // keeps the two aligned.
  heightUniform(n.bg, H - n.color.height() - n.banner.height());
  n.bg.setPosition((W - n.bg.width()) / 2, n.banner.height());
  n.character.setScale(n.bg.scaleY());
  n.character.setPosition(n.bg.x(), n.bg.y());
}

void AppRoot::portraitLayout(int W, int H) {
  EditorNodes n = editorNodes();
  // The colour panel starts hidden, since the item pages are laid over the same place below.
  n.color.setVisible(false);
  widthUniform(n.banner, W);
  n.banner.setPosition((W - n.banner.width()) / 2, 0);
  widthUniform(n.color, W);
  n.color.setPosition((W - n.color.width()) / 2, H - n.color.height());
  placeDollBetween(n, W, H);
  n.panels2.setScale(n.color.scaleY());
  n.panels2.setPosition(n.color.x(), n.color.y());
  n.panels1.setScale(n.panels2.scaleY());
  n.panels1.setPosition(5, n.banner.height() + 5);
  n.panels3.setScale(n.panels2.scaleY());
  // Only 46 percent of the bar's width is kept on the screen. With W = 1000 and a bar 400 wide, x
  // is 1000 - 184 - 10 = 806, and the rest runs past the right edge.
  n.panels3.setPosition(W - 0.46 * n.panels3.width() - 10, n.banner.height() + 5);
  widthUniform(n.boxes, 0.7 * W);
  centre(n.boxes, W, H);
  showNarrowBars(true);
  services_.log.line("mode1");
}

void AppRoot::wideLayout(int W, int H) {
  EditorNodes n = editorNodes();
  n.color.setVisible(true);
  n.panels2.setVisible(true);
  // Width and height are set apart, so the banner is stretched to the strip and doesn't keep its
  // proportions.
  n.banner.setWidth(W);
  n.banner.setHeight(0.2 * H);
  n.banner.setPosition((W - n.banner.width()) / 2, 0);
  heightUniform(n.bg, H - n.banner.height());
  // Puts the backdrop's right edge on the middle of the screen; the panels begin at that line.
  // Dividing by 2.0 keeps the half pixel of an odd width.
  n.bg.setPosition(W / 2.0 - n.bg.width(), n.banner.height());
  n.character.setScale(n.bg.scaleY());
  n.character.setPosition(n.bg.x(), n.bg.y());
  n.tabsWide.setScale(n.bg.scaleY());
  n.tabsWide.setPosition(W / 2.0, n.banner.height());
  n.panels2.setScale(n.bg.scaleX());
  // The right-hand column is stacked from the top: tabs, items, colours, tools. Each place is
  // worked out from the height of the one above, so each must be scaled before the next is
  // positioned.
  n.panels2.setPosition(n.tabsWide.x(), n.tabsWide.height() + n.banner.height());
  n.color.setScale(n.bg.scaleX());
  n.color.setPosition(n.panels2.x(), n.panels2.y() + n.panels2.height());
  n.toolsWide.setScale(n.bg.scaleY());
  n.toolsWide.setPosition(n.tabsWide.x(), n.color.y() + n.color.height());
  heightUniform(n.boxes, 0.7 * H);
  centre(n.boxes, W, H);
  showNarrowBars(false);
  services_.log.line("mode2");
}

void AppRoot::middleLayout(int W, int H) {
  EditorNodes n = editorNodes();
  n.color.setVisible(false);
  widthUniform(n.banner, W);
  n.banner.setPosition((W - n.banner.width()) / 2, 0);
  // The panel is sized by height here, 350 on a screen 1000 high, and its width follows. This has
  // to come before placeDollBetween(), which subtracts that height.
  heightUniform(n.color, 0.35 * H);
  n.color.setPosition((W - n.color.width()) / 2, H - n.color.height());
  n.panels2.setScale(n.color.scaleX());
  n.panels2.setPosition(n.color.x(), n.color.y());
  placeDollBetween(n, W, H);
  heightUniform(n.panels1, 0.55 * H);
  n.panels1.setPosition(0.005 * W, 5 + n.banner.height());
  // The tool bar takes its scale from the tabs, which were just fitted to 55 percent of the
  // screen's height.
  n.panels3.setScale(n.panels1.scaleY());
  n.panels3.setPosition(W - 0.46 * n.panels3.width() - 10, 5 + n.banner.height());
  widthUniform(n.boxes, 0.7 * W);
  centre(n.boxes, W, H);
  showNarrowBars(true);
  services_.log.line("mode3");
}

}  // namespace app

// Fitting the screens to the window: the start-screen fit and the editor's three layouts.
#include "app/app_root.h"

namespace app {
namespace {

using engine::Node;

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

// The relayout works on nodes the art may lack; a stand-in keeps the formulas total.
Node& orDummy(Node* n) {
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
  if (w < 0.7207207207207207 * h) {
    widthUniform(first, w);
    centre(first, w, h);
    widthUniform(menu, w);
    centre(menu, w, h);
  } else {
    heightUniform(first, h);
    centre(first, w, h);
    widthUniform(menu, h);
    centre(menu, w, h);
  }
}

void AppRoot::callresizetimer() {
  Resizetimer->start();
  Resizetimer->ticks().add("resizeListener", [this] { resizeListener(); });
}

void AppRoot::resizeListener() {
  const int w = stage_.width(), h = stage_.height();
  if (w < 0.7 * h)
    portraitLayout(w, h);
  else if (w > kWideRatio * h)
    wideLayout(w, h);
  else
    middleLayout(w, h);

  services_.log.line("eventcalled");
  if (Resizetimer) Resizetimer->stop();
  zoomstate = 1;
  setShown("Savepicbutton", true);
  setShown("Savepicbuttonlandscape", true);
  setShown("Savepicbuttonfalse", false);
  setShown("Savepicbuttonlandscapefalse", false);
}

void AppRoot::portraitLayout(int W, int H) {
  Node& color = orDummy(editorChild("Panels2color"));
  Node& banner = orDummy(editorChild("Banneradspace"));
  Node& bg = orDummy(editorChild("Background"));
  Node& character = orDummy(editorChild("Character"));
  Node& panels2 = orDummy(editorChild("Panels2"));
  Node& panels1 = orDummy(editorChild("Panels1"));
  Node& panels3 = orDummy(editorChild("Panels3"));
  Node& boxes = orDummy(editorChild("Settingboxes"));

  color.setVisible(false);
  widthUniform(banner, W);
  banner.setPosition((W - banner.width()) / 2, 0);
  widthUniform(color, W);
  color.setPosition((W - color.width()) / 2, H - color.height());
  heightUniform(bg, H - color.height() - banner.height());
  bg.setPosition((W - bg.width()) / 2, banner.height());
  character.setScale(bg.scaleY());
  character.setPosition(bg.x(), bg.y());
  panels2.setScale(color.scaleY());
  panels2.setPosition(color.x(), color.y());
  panels1.setScale(panels2.scaleY());
  panels1.setPosition(5, banner.height() + 5);
  panels3.setScale(panels2.scaleY());
  panels3.setPosition(W - 0.46 * panels3.width() - 10, banner.height() + 5);
  widthUniform(boxes, 0.7 * W);
  centre(boxes, W, H);
  setShown("Panels3landscape", false);
  setShown("Panels1landscape", false);
  setShown("Panels3", true);
  setShown("Panels1", true);
  setShown("Gotocolors", true);
  setShown("Gotoitems", true);
  services_.log.line("mode1");
}

void AppRoot::wideLayout(int W, int H) {
  Node& color = orDummy(editorChild("Panels2color"));
  Node& banner = orDummy(editorChild("Banneradspace"));
  Node& bg = orDummy(editorChild("Background"));
  Node& character = orDummy(editorChild("Character"));
  Node& panels2 = orDummy(editorChild("Panels2"));
  Node& tabs = orDummy(editorChild("Panels1landscape"));
  Node& tools = orDummy(editorChild("Panels3landscape"));
  Node& boxes = orDummy(editorChild("Settingboxes"));

  color.setVisible(true);
  panels2.setVisible(true);
  banner.setWidth(W);
  banner.setHeight(0.2 * H);
  banner.setPosition((W - banner.width()) / 2, 0);
  heightUniform(bg, H - banner.height());
  bg.setPosition(W / 2.0 - bg.width(), banner.height());
  character.setScale(bg.scaleY());
  character.setPosition(bg.x(), bg.y());
  tabs.setScale(bg.scaleY());
  tabs.setPosition(W / 2.0, banner.height());
  panels2.setScale(bg.scaleX());
  panels2.setPosition(tabs.x(), tabs.height() + banner.height());
  color.setScale(bg.scaleX());
  color.setPosition(panels2.x(), panels2.y() + panels2.height());
  tools.setScale(bg.scaleY());
  tools.setPosition(tabs.x(), color.y() + color.height());
  heightUniform(boxes, 0.7 * H);
  centre(boxes, W, H);
  setShown("Panels3landscape", true);
  setShown("Panels1landscape", true);
  setShown("Panels3", false);
  setShown("Panels1", false);
  setShown("Gotocolors", false);
  setShown("Gotoitems", false);
  services_.log.line("mode2");
}

void AppRoot::middleLayout(int W, int H) {
  Node& color = orDummy(editorChild("Panels2color"));
  Node& banner = orDummy(editorChild("Banneradspace"));
  Node& bg = orDummy(editorChild("Background"));
  Node& character = orDummy(editorChild("Character"));
  Node& panels2 = orDummy(editorChild("Panels2"));
  Node& panels1 = orDummy(editorChild("Panels1"));
  Node& panels3 = orDummy(editorChild("Panels3"));
  Node& boxes = orDummy(editorChild("Settingboxes"));

  color.setVisible(false);
  widthUniform(banner, W);
  banner.setPosition((W - banner.width()) / 2, 0);
  heightUniform(color, 0.35 * H);
  color.setPosition((W - color.width()) / 2, H - color.height());
  panels2.setScale(color.scaleX());
  panels2.setPosition(color.x(), color.y());
  heightUniform(bg, H - color.height() - banner.height());
  bg.setPosition((W - bg.width()) / 2, banner.height());
  character.setScale(bg.scaleY());
  character.setPosition(bg.x(), bg.y());
  heightUniform(panels1, 0.55 * H);
  panels1.setPosition(0.005 * W, 5 + banner.height());
  panels3.setScale(panels1.scaleY());
  panels3.setPosition(W - 0.46 * panels3.width() - 10, 5 + banner.height());
  widthUniform(boxes, 0.7 * W);
  centre(boxes, W, H);
  setShown("Panels3landscape", false);
  setShown("Panels1landscape", false);
  setShown("Panels3", true);
  setShown("Panels1", true);
  setShown("Gotocolors", true);
  setShown("Gotoitems", true);
  services_.log.line("mode3");
}

}  // namespace app

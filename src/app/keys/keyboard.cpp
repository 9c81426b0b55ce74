#include "app/keys/keyboard.h"

#include <cmath>

#include "app/keys/tap_targets.h"
#include "items/category_navigation.h"

namespace app {
namespace {

constexpr std::string_view kEndOfEventKey = "app.keyboard";
// The boxes that keep the focus inside them while open, in the order they are drawn.
constexpr std::string_view kBoxes[] = {"areyousurebox", "dialogBox"};

bool shown(const engine::Node* n) {
  for (; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

double centreX(const engine::Rect& r) { return r.x + r.w / 2; }
double centreY(const engine::Rect& r) { return r.y + r.h / 2; }

}  // namespace

Keyboard::Keyboard(AppContext& ctx) : ctx_(ctx), ring_(ctx.stage(), &ctx.services().scene) {
  ctx_.stage().loop().endOfEvent().add(kEndOfEventKey, [this] { followFocus(); });
}

Keyboard::~Keyboard() { ctx_.stage().loop().endOfEvent().remove(kEndOfEventKey); }

void Keyboard::press(const KeyCombo& combo) {
  ctx_.stage().loop().dispatch([&] { handle(combo); });
}

void Keyboard::pointerInput() {
  if (focus_.empty()) return;
  focus_.clear();
  ring_.hide();
}

void Keyboard::handle(const KeyCombo& c) {
  const std::string& k = c.key;
  const bool plain = !c.ctrl && !c.alt;
  if (c.ctrl && !c.alt) {
    if (k == "z" && !c.shift)
      tap(onToolBar("Undobutton"));
    else if ((k == "z" && c.shift) || (k == "y" && !c.shift))
      tap(onToolBar("Redobutton"));
    else if (k == "s" && !c.shift)
      tap(onToolBar("Savepicbutton"));
    else if (k == "q" && !c.shift && window_.quit)
      window_.quit();
    else if (k == "c" && !c.shift && clipboard_.copy)
      clipboard_.copy();
    else if (k == "v" && !c.shift && clipboard_.paste)
      clipboard_.paste();
    return;
  }
  if ((k == "f11" && plain && !c.shift) || (k == "return" && c.alt && !c.ctrl && !c.shift)) {
    if (window_.toggleFullScreen) window_.toggleFullScreen();
    return;
  }
  if (!plain) return;
  if (k == "escape" && !c.shift)
    escape();
  else if (k == "tab")
    moveFocus(c.shift ? "back" : "next");
  else if (!c.shift &&
           (k == "left" || k == "right" || k == "up" || k == "down" || k == "home" || k == "end"))
    moveFocus(k);
  else if (!c.shift && (k == "return" || k == "space"))
    tapFocused();
  else if (!c.shift && k == "pageup")
    flip(-1);
  else if (!c.shift && k == "pagedown")
    flip(1);
}

bool Keyboard::tap(std::string_view name) {
  if (name.empty()) return false;
  engine::Node* n = ctx_.find(name);
  return n && tapLikeAFinger(ctx_.stage(), *n);
}

std::string Keyboard::onToolBar(std::string_view portraitName) const {
  const engine::Node* wideBar = ctx_.child("Panels3landscape");
  std::string name(portraitName);
  if (wideBar && wideBar->visible()) {
    // Savepicbutton -> Savepicbuttonlandscape, zoombutton -> zoombuttonlandscape.
    name += "landscape";
  }
  return name;
}

// The topmost box closes; else the zoom ends. The consent question is never answered here.
void Keyboard::escape() {
  if (engine::Node* boxes = ctx_.find("Settingboxes"); boxes && shown(boxes)) {
    for (std::size_t i = boxes->childCount(); i-- > 0;) {
      engine::Node* box = boxes->childAt(i);
      if (!box->visible()) continue;
      if (box->name() == "areyousurebox") {
        // Its "no", as a tap would give it.
        if (!tap("areyousureboxno"))
          if (engine::Node* no = box->find("areyousureboxno")) no->click();
        return;
      }
      if (box->name() == "dialogBox") {
        // Its close control, so the veil goes with it and nothing is asked again.
        if (!tap("dialogBoxClose")) {
          if (engine::Node* close = box->find("dialogBoxClose"))
            close->click();
          else
            box->setVisible(false);
        }
        return;
      }
    }
  }
  if (engine::Node* menu = ctx_.find("GDPR_Menu"); menu && shown(menu)) return;
  if (ctx_.editorShown() && ctx_.state().zoomstate == 2) tap(onToolBar("zoombutton"));
}

void Keyboard::flip(int by) {
  for (const items::FlipperButton& b : items::flipperButtons()) {
    const engine::Node* flipper = ctx_.find(b.flipper);
    if (!flipper || !shown(flipper) || b.goesTo != flipper->page() + by) continue;
    if (tap(b.button)) return;
  }
}

engine::Node& Keyboard::focusScope() {
  if (engine::Node* boxes = ctx_.find("Settingboxes"); boxes && shown(boxes))
    for (std::size_t i = boxes->childCount(); i-- > 0;) {
      engine::Node* box = boxes->childAt(i);
      for (std::string_view name : kBoxes)
        if (box->visible() && box->name() == name) return *box;
    }
  return ctx_.stage().root();
}

void Keyboard::moveFocus(const std::string& how) {
  engine::Stage& stage = ctx_.stage();
  const std::vector<TapTarget> targets = buttonsInReadingOrder(stage, focusScope());
  auto reachable = [&](const TapTarget& t) { return tapPoint(stage, *t.node).has_value(); };
  engine::Node* current = focus_.empty() ? nullptr : findByScriptName(stage.root(), focus_);
  std::ptrdiff_t at = -1;
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i].node == current) at = static_cast<std::ptrdiff_t>(i);
  const auto n = static_cast<std::ptrdiff_t>(targets.size());

  // Tab and its kin: the first reachable button from a place on, one way round.
  auto walk = [&](std::ptrdiff_t from, std::ptrdiff_t step) {
    for (std::ptrdiff_t k = 0; k < n; ++k) {
      const std::ptrdiff_t i = ((from + step * k) % n + n) % n;
      if (reachable(targets[static_cast<std::size_t>(i)]))
        return setFocus(targets[static_cast<std::size_t>(i)].node);
    }
    setFocus(nullptr);
  };
  if (n == 0) return setFocus(nullptr);
  if (how == "home") return walk(0, 1);
  if (how == "end") return walk(n - 1, -1);
  if (how == "next") return walk(at < 0 ? 0 : at + 1, 1);
  if (how == "back") return walk(at < 0 ? n - 1 : at - 1, -1);
  if (at < 0) return walk(0, 1);

  // The nearest button whose centre lies that way; being off the line counts double.
  const engine::Rect& from = targets[static_cast<std::size_t>(at)].rect;
  const double dirX = how == "left" ? -1 : how == "right" ? 1 : 0;
  const double dirY = how == "up" ? -1 : how == "down" ? 1 : 0;
  std::vector<std::pair<double, const TapTarget*>> ahead;
  for (const TapTarget& t : targets) {
    const double dx = centreX(t.rect) - centreX(from), dy = centreY(t.rect) - centreY(from);
    const double along = dx * dirX + dy * dirY;
    const double across = std::abs(dirX != 0 ? dy : dx);
    if (t.node != current && along >= 1) ahead.emplace_back(along + 2 * across, &t);
  }
  std::stable_sort(ahead.begin(), ahead.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [score, t] : ahead)
    if (reachable(*t)) return setFocus(t->node);
}

void Keyboard::tapFocused() {
  if (focus_.empty()) return;
  engine::Node* n = findByScriptName(ctx_.stage().root(), focus_);
  if (n) tapLikeAFinger(ctx_.stage(), *n);
}

void Keyboard::setFocus(engine::Node* node) {
  focus_ = node ? scriptName(*node) : std::string();
  followFocus();
}

// After every event: the ring follows its button (a relayout moves it) and goes with it.
void Keyboard::followFocus() {
  if (focus_.empty()) {
    if (ring_.shown()) ring_.hide();
    return;
  }
  engine::Node* n = findByScriptName(ctx_.stage().root(), focus_);
  if (!n || !shown(n) || !n->isButton()) {
    focus_.clear();
    ring_.hide();
    return;
  }
  ring_.show(screenRect(ctx_.stage(), *n));
}

}  // namespace app

#include "app/keys/keyboard.h"

#include <cmath>

#include "app/keys/tap_targets.h"
#include "items/category_navigation.h"

namespace app {
namespace {

// Where the focus goes when a box opens: the answer that changes nothing.
std::string_view safeAnswer(const engine::Node& box) {
  if (box.name() == "exportBox") return "exportClose";
  // The hex field, so typing a colour needs no tap first.
  if (box.name() == "customColorBox") return "customColorHex";
  return box.name() == "areyousurebox" ? "areyousureboxno" : "dialogBoxClose";
}

// A hidden ancestor hides the node as well. Null counts as shown, so callers test the pointer
// first.
bool shown(const engine::Node* n) {
  for (; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

// Tab goes one group after another: the tab bar, the page, the tool bar, the colour panel,
// then anything else (a box's buttons, the start screen's, an ad's).
constexpr int kGroups = 5;
int focusGroup(const engine::Node& button) {
  const engine::Node* n = &button;
  while (n->parent() && n->parent()->name() != "AppRoot") n = n->parent();
  const std::string& panel = n->name();
  if (panel == "Panels1" || panel == "Panels1landscape") return 0;
  if (panel == "Panels2") return 1;
  if (panel == "Panels3" || panel == "Panels3landscape") return 2;
  if (panel == "Panels2color") return 3;
  return 4;
}

// Reading order within each group, the groups in their order.
std::vector<TapTarget> inGroups(std::vector<TapTarget> targets) {
  std::stable_sort(targets.begin(), targets.end(), [](const TapTarget& a, const TapTarget& b) {
    return focusGroup(*a.node) < focusGroup(*b.node);
  });
  return targets;
}

double centreX(const engine::Rect& r) { return r.x + r.w / 2; }
double centreY(const engine::Rect& r) { return r.y + r.h / 2; }

}  // namespace

Keyboard::Keyboard(AppContext& ctx) : ctx_(ctx), ring_(ctx.stage(), &ctx.services().scene) {
  ctx_.afterEvent(AfterEvent::Focus, [this] { followFocus(); });
}

Keyboard::~Keyboard() { ctx_.afterEvent(AfterEvent::Focus, {}); }

void Keyboard::press(const KeyCombo& combo) {
  ctx_.stage().loop().dispatch([&] { handle(combo); });
}

void Keyboard::type(std::string_view text) {
  ctx_.stage().loop().dispatch([&] {
    if (focused_.text) focused_.text(focus_, text);
  });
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
      save();
    else if (k == "e" && !c.shift)
      exportBox();
    else if (k == "q" && !c.shift && window_.quit)
      window_.quit();
    else if (k == "c" && !c.shift && clipboard_.copy)
      clipboard_.copy();
    else if (k == "v" && !c.shift && clipboard_.paste)
      clipboard_.paste();
    else if (k == "o" && !c.shift && gallery_.open)
      gallery_.open();
    return;
  }
  if ((k == "f11" && plain && !c.shift) || (k == "return" && c.alt && !c.ctrl && !c.shift)) {
    if (window_.toggleFullScreen) window_.toggleFullScreen();
    return;
  }
  if (!plain) return;
  if (focused_.key && focused_.key(focus_, c)) return;
  const bool galleryOpen = gallery_.isOpen && gallery_.isOpen();
  if (galleryOpen && !c.shift && (k == "escape" || k == "pageup" || k == "pagedown")) {
    if (k == "escape")
      gallery_.escape();
    else
      gallery_.flip(k == "pageup" ? -1 : 1);
    return;
  }
  if (k == "escape" && !c.shift)
    escape();
  else if (k == "tab")
    moveFocus(c.shift ? "back" : "next");
  else if (k == "f6")
    moveFocus(c.shift ? "group back" : "group next");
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

void Keyboard::save() {
  if (tap(onToolBar("Savepicbutton"))) return;
  if (ctx_.editorShown() && ctx_.state().zoomstate == 2 && !ctx_.openBox() && zoomedSaveNote_)
    zoomedSaveNote_();
}

// The box opens where a tap on the save button would save now; while zoomed in, the note
// says why nothing opens, as for Ctrl+S.
void Keyboard::exportBox() {
  engine::Node* button = ctx_.find(onToolBar("Savepicbutton"));
  if (button && tapPoint(ctx_.stage(), *button)) {
    if (openExportBox_) openExportBox_();
    return;
  }
  if (ctx_.editorShown() && ctx_.state().zoomstate == 2 && !ctx_.openBox() && zoomedSaveNote_)
    zoomedSaveNote_();
}

bool Keyboard::tap(std::string_view name) {
  if (name.empty()) return false;
  engine::Node* n = ctx_.find(name);
  return n && tapLikeAFinger(ctx_.stage(), *n);
}

std::string Keyboard::onToolBar(std::string_view portraitName) const {
  const engine::Node* wideBar = ctx_.child("Panels3landscape");
  std::string name(portraitName);
  // With the wide bar missing or hidden, the portrait name stands.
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
      if (box->name() == "customColorBox") {
        if (engine::Node* close = box->find("customColorClose")) close->click();
        return;
      }
      if (box->name() == "exportBox") {
        // Its X, clicked at once: a tap there could be taken for the second of a double tap
        // when the box opened again right after the last one closed.
        if (engine::Node* close = box->find("exportClose")) close->click();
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
  // The full-screen house ad closes as its own close button closes it.
  if (engine::Node* ad = ctx_.stage().root().find("HouseInterstitialClose"); ad && shown(ad)) {
    tapLikeAFinger(ctx_.stage(), *ad);
    return;
  }
  // Where the colour panel lies over the item pages, it closes back to them.
  if (engine::Node* back = ctx_.find("Gotoitems"); back && shown(back) && tap("Gotoitems")) return;
  if (ctx_.editorShown() && ctx_.state().zoomstate == 2) tap(onToolBar("zoombutton"));
}

void Keyboard::flip(int by) {
  // The wanted button is the one whose target page is the current page plus the step: from page 2,
  // flip(1) looks for a button that goes to page 3. Where none matches, as past the last page,
  // nothing happens.
  for (const items::FlipperButton& b : items::flipperButtons()) {
    const engine::Node* flipper = ctx_.find(b.flipper);
    if (!flipper || !shown(flipper) || b.goesTo != flipper->page() + by) continue;
    if (tap(b.button)) return;
  }
}

engine::Node& Keyboard::focusScope() {
  if (engine::Node* box = ctx_.openBox()) return *box;
  return ctx_.stage().root();
}

void Keyboard::moveFocus(const std::string& how) {
  engine::Stage& stage = ctx_.stage();
  const std::vector<TapTarget> targets = inGroups(buttonsInReadingOrder(stage, focusScope()));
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
  if (how == "group next" || how == "group back") {
    // The first reachable button of the next group that has one, round and round.
    const int from = at < 0 ? -1 : focusGroup(*targets[static_cast<std::size_t>(at)].node);
    const int step = how == "group next" ? 1 : -1;
    for (int k = 1; k <= kGroups; ++k) {
      const int g = ((from < 0 ? (step > 0 ? -1 : 0) : from) + step * k + kGroups) % kGroups;
      for (const TapTarget& t : targets)
        if (focusGroup(*t.node) == g && reachable(t)) return setFocus(t.node);
    }
    return;
  }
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
  // Moves the ring at once instead of waiting for the end of the event.
  followFocus();
}

// A box that opens takes the focus, on its answer that changes nothing; when it closes, the
// focus goes back to where it was before (the button that opened it), if that still shows.
void Keyboard::followBox() {
  engine::Node* box = ctx_.openBox();
  const std::string now = box ? box->name() : std::string();
  if (now == openBox_) return;
  if (openBox_.empty()) focusBeforeBox_ = focus_;
  openBox_ = now;
  if (box) {
    engine::Node* answer = box->find(safeAnswer(*box));
    focus_ = answer ? scriptName(*answer) : std::string();
  } else {
    focus_ = focusBeforeBox_;
    focusBeforeBox_.clear();
  }
}

// After every event: the ring follows its button (a relayout moves it). Where the button went
// (a page change dropped it) or can no longer be tapped (a panel opened over it), the focus
// goes to its replacement: the nearest button a tap reaches, in its group if there is one.
void Keyboard::followFocus() {
  followBox();
  if (focus_.empty()) {
    if (ring_.shown()) ring_.hide();
    return;
  }
  engine::Stage& stage = ctx_.stage();
  engine::Node* n = findByScriptName(stage.root(), focus_);
  if (!n || !shown(n) || !n->isButton() || !tapPoint(stage, *n)) n = replacement();
  if (!n) {
    focus_.clear();
    ring_.hide();
    return;
  }
  focus_ = scriptName(*n);
  focusRect_ = screenRect(stage, *n);
  focusGroup_ = focusGroup(*n);
  ring_.show(focusRect_);
}

engine::Node* Keyboard::replacement() {
  engine::Stage& stage = ctx_.stage();
  // The buttons that open and close the colour panel's place stand in for each other.
  for (auto [from, to] : {std::pair{"Gotocolors", "Gotoitems"}, {"Gotoitems", "Gotocolors"}})
    if (focus_ == from)
      if (engine::Node* n = ctx_.find(to); n && shown(n) && tapPoint(stage, *n)) return n;
  engine::Node* best = nullptr;
  double bestScore = 0;
  for (const TapTarget& t : buttonsInReadingOrder(stage, focusScope())) {
    const double dx = centreX(t.rect) - centreX(focusRect_);
    const double dy = centreY(t.rect) - centreY(focusRect_);
    // Another group counts as far away.
    const double score = dx * dx + dy * dy + (focusGroup(*t.node) == focusGroup_ ? 0 : 1e12);
    if ((!best || score < bestScore) && tapPoint(stage, *t.node)) {
      best = t.node;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace app

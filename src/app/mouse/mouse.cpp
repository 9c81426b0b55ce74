#include "app/mouse/mouse.h"

#include <algorithm>
#include <memory>

#include "app/keys/tap_targets.h"
#include "items/category_navigation.h"
#include "items/worn_marks.h"

namespace app {
namespace {

constexpr const char* kTip = "toolTip";
// How long the pointer rests on a tool before its tip shows.
constexpr std::int64_t kTipDelayMs = 450;

struct ToolName {
  std::string_view button, words;
};
// The tool buttons' names with their keys; the landscape twins and the disabled looks say
// the same.
constexpr ToolName kToolNames[] = {
    {"Clearbutton", "Clear the doll"},
    {"Randomitembutton", "Random items"},
    {"Randomcolorbutton", "Random colours"},
    {"zoombutton", "Zoom in or out (Escape leaves the zoom)"},
    {"Savepicbutton", "Save the picture (Ctrl+S)"},
    {"Undobutton", "Undo (Ctrl+Z)"},
    {"Redobutton", "Redo (Ctrl+Y)"},
};

std::string toolWords(const std::string& name) {
  for (const ToolName& t : kToolNames) {
    if (!name.starts_with(t.button)) continue;
    const std::string_view rest = std::string_view(name).substr(t.button.size());
    if (rest.empty() || rest == "landscape") return std::string(t.words);
    if (rest == "false" || rest == "landscapefalse")
      return t.button == "Savepicbutton" ? "Saving is off while zoomed in" : std::string(t.words);
  }
  return {};
}

bool shown(const engine::Node* n) {
  for (; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

// The panel of the editor (a child of the root) that holds the node.
const engine::Node* panelOf(const engine::Node* n) {
  while (n && n->parent() && n->parent()->name() != AppContext::kRootName) n = n->parent();
  return n;
}

}  // namespace

Mouse::Mouse(AppContext& ctx) : ctx_(ctx) {
  // A tip placed for the old layout would float beside nothing.
  ctx_.stage().resizeListeners().add(kTip, [this] {
    hovered_.clear();
    ++hoverCount_;
    hideTip();
  });
}

void Mouse::moved(double x, double y) {
  ctx_.stage().loop().dispatch([&] {
    engine::Node* b = ctx_.stage().buttonAt(x, y);
    const std::string name = b ? b->name() : std::string();
    if (name == hovered_) return;
    hovered_ = toolWords(name).empty() ? std::string() : name;
    hideTip();
    if (hovered_.empty()) return;
    const int hover = ++hoverCount_;
    engine::EventLoop& loop = ctx_.stage().loop();
    loop.postAt(loop.nowMs() + kTipDelayMs, [this, hover] {
      if (hover != hoverCount_ || hovered_.empty()) return;
      if (engine::Node* n = ctx_.find(hovered_); n && shown(n)) showTip(*n, toolWords(hovered_));
    });
  });
}

void Mouse::left() {
  ctx_.stage().loop().dispatch([&] {
    hovered_.clear();
    ++hoverCount_;
    hideTip();
  });
}

void Mouse::pressed() {
  ctx_.stage().loop().dispatch([&] {
    ++hoverCount_;
    hideTip();
  });
}

void Mouse::wheel(double x, double y, int steps) {
  if (steps == 0) return;
  ctx_.stage().loop().dispatch([&] {
    const engine::Node* under = panelOf(ctx_.stage().pick(x, y));
    if (!under || !ctx_.editorShown()) return;
    const int by = steps > 0 ? -1 : 1;
    if (under->name() == "Panels2") flipPages(*under, by);
    if (under->name() == "Panels2color") flipFamilies(by);
  });
}

// As PageUp and PageDown: the shown flipper's back or next button, through a tap.
void Mouse::flipPages(const engine::Node& panel, int by) {
  for (const items::FlipperButton& b : items::flipperButtons()) {
    const engine::Node* flipper = panel.find(b.flipper);
    if (!flipper || !shown(flipper) || b.goesTo != flipper->page() + by) continue;
    if (engine::Node* button = ctx_.find(b.button); button && tapLikeAFinger(ctx_.stage(), *button))
      return;
  }
}

// The family before or after the one shown, through a tap on its tab; no further than the ends.
void Mouse::flipFamilies(int by) {
  engine::Node* panel = ctx_.child("Panels2color");
  if (!panel) return;
  int open = 0;
  for (int k = 1; k <= 14 && open == 0; ++k)
    if (const engine::Node* c = panel->find("Color" + std::to_string(k) + "container");
        c && c->visible())
      open = k;
  const int next = std::clamp(open + by, 1, 14);
  if (open == 0 || next == open) return;
  if (engine::Node* tab = panel->find("Colorbutton" + std::to_string(next)))
    tapLikeAFinger(ctx_.stage(), *tab);
}

// Only a tile the doll wears now: tapping it again takes it off where its page toggles the
// variant, and changes nothing where the page has no empty variant to go back to.
void Mouse::secondaryClick(double x, double y) {
  ctx_.stage().loop().dispatch([&] {
    if (!ctx_.editorShown() || ctx_.openBox()) return;
    engine::Node* b = ctx_.stage().buttonAt(x, y);
    if (!b || panelOf(b) != ctx_.child("Panels2")) return;
    const engine::Node* mark = b->child(items::WornMarks::markName(b->name()));
    if (mark && mark->visible()) tapLikeAFinger(ctx_.stage(), *b);
  });
}

void Mouse::showTip(const engine::Node& button, const std::string& text) {
  engine::Node* root = ctx_.root();
  if (!root) return;
  const engine::Placement g = root->globalPlacement();
  const engine::Rect b = button.globalPlacement().apply(button.contentBounds());
  const double line = std::clamp(b.h * 0.34, 16.0, 24.0);
  platform::SceneRenderer& scene = ctx_.services().scene;
  platform::SceneRenderer::Text words{{text}, line / g.scaleY, 0x3b2a4f, false};
  const std::shared_ptr<const engine::Picture> bare = scene.textPicture(words);
  if (!bare) return;
  const double w = bare->bounds().w * g.scaleX + line * 1.2, h = line * 1.5, gap = line * 0.4;
  words.boxWidth = w / g.scaleX;
  words.boxArgb = 0xF8FFFBE8;
  engine::Node* tip = ctx_.child(kTip);
  if (!tip) {
    auto node = std::make_unique<engine::Node>(kTip);
    node->setIgnoresTouches(true);
    tip = &root->addChild(std::move(node));
  }
  tip->setPicture(scene.textPicture(words));
  // Beside a tool of the upright bar, above one of the flat bar; always on the screen.
  const double sw = ctx_.stage().width(), sh = ctx_.stage().height();
  const bool flat = ctx_.isWide();
  double cx = flat ? b.x + b.w / 2 : b.x - gap - w / 2;
  double top = flat ? b.y - gap - h : b.y + (b.h - h) / 2;
  cx = std::clamp(cx, w / 2, std::max(w / 2, sw - w / 2));
  top = std::clamp(top, 0.0, std::max(0.0, sh - h));
  tip->setPosition((cx - g.x) / g.scaleX, (top + line * 0.25 - g.y) / g.scaleY);
  tip->setVisible(true);
  tipShown_ = text;
}

const std::string& Mouse::tip() const {
  static const std::string none;
  const engine::Node* n = ctx_.child(kTip);
  return n && n->visible() ? tipShown_ : none;
}

void Mouse::hideTip() {
  tipShown_.clear();
  if (engine::Node* tip = ctx_.child(kTip); tip && tip->visible()) tip->setVisible(false);
}

}  // namespace app

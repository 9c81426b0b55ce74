#include "context/screen_note.h"

#include <algorithm>
#include <memory>

#include "context/app_context.h"
#include "engine/picture.h"

namespace app {

void ScreenNote::hide() {
  ctx_.setShown(kNodeName, false);
  text_.clear();
}

std::optional<std::string> ScreenNote::text() const {
  const engine::Node* n = ctx_.child(kNodeName);
  if (!n || !n->visible() || text_.empty()) return std::nullopt;
  return text_;
}

// Where the note may go, in screen pixels: a place no control lies in. On a wide screen the
// room under the tool bar, on the right half; on the others the banner strip, or, while a
// banner shows in it, the top of the backdrop between the tab bar and the tool bar. Before the
// editor (none of these there) the top of the screen.
engine::Rect ScreenNote::room() const {
  const double sw = ctx_.stage().width(), sh = ctx_.stage().height();
  auto screenRect = [](const engine::Node* n) {
    return n ? n->globalPlacement().apply(n->contentBounds()) : engine::Rect{};
  };
  const engine::Rect strip = screenRect(ctx_.child("Banneradspace"));
  if (ctx_.isWide()) {
    const engine::Rect tools = screenRect(ctx_.child("Panels3landscape"));
    const double top = tools.bottom(), left = sw / 2;
    if (sh - top >= 24) return {left, top, sw - left, sh - top};
  }
  if (!ctx_.state().isBannerShown && strip.h >= 24) return {0, strip.y, sw, strip.h};
  const engine::Rect tabs = screenRect(ctx_.child("Panels1"));
  const engine::Rect tools = screenRect(ctx_.child("Panels3"));
  const double left = tabs.empty() ? 0 : tabs.right();
  const double right = tools.empty() ? sw : std::min(sw, tools.x);
  return {left, strip.bottom(), std::max(0.0, right - left), std::max(24.0, 0.06 * sh)};
}

void ScreenNote::show(const std::vector<std::string>& lines) {
  engine::Node* root = ctx_.root();
  if (!root || lines.empty()) return;
  // In screen pixels: the root is the screen.
  const engine::Placement g = root->globalPlacement();
  const engine::Rect room = this->room();
  const double n = static_cast<double>(lines.size());
  double line = std::min(26.0, room.h * 0.9 / (n + 0.5));
  platform::SceneRenderer& scene = ctx_.services().scene;
  platform::SceneRenderer::Text words{lines, line / g.scaleY, 0x3b2a4f, false};
  std::shared_ptr<const engine::Picture> bare = scene.textPicture(words);
  if (!bare) return;
  // Narrower than the room: a long note gets smaller letters (its width follows their size).
  double textW = bare->bounds().w * g.scaleX;
  if (const double wide = textW + line * 1.2; wide > room.w * 0.96 && wide > 0) {
    const double by = room.w * 0.96 / wide;
    line *= by;
    textW *= by;
  }
  words.size = line / g.scaleY;
  words.boxWidth = (textW + line * 1.2) / g.scaleX;
  std::shared_ptr<const engine::Picture> boxed = scene.textPicture(words);
  engine::Node* note = ctx_.child(kNodeName);
  if (!note) {
    auto node = std::make_unique<engine::Node>(kNodeName);
    node->setIgnoresTouches(true);
    note = &root->addChild(std::move(node));  // on top of the editor
  }
  note->setPicture(boxed);
  // The box reaches a quarter line above its first line and below its last.
  const double h = line * (n + 0.5);
  const double cx = room.x + room.w / 2, top = room.y + (room.h - h) / 2;
  note->setPosition((cx - g.x) / g.scaleX, (top + line * 0.25 - g.y) / g.scaleY);
  note->setVisible(true);
  text_.clear();
  for (const std::string& l : lines) text_ += (text_.empty() ? "" : " ") + l;
  const int shown = ++shown_;
  ctx_.stage().loop().postAt(ctx_.stage().loop().nowMs() + kShownMs, [this, shown] {
    if (shown == shown_) hide();
  });
}

}  // namespace app

#include "export/veil.h"

#include <memory>

#include "engine/picture.h"

namespace saving {

Veil::Veil(app::AppContext& ctx, std::string_view name) : ctx_(ctx), name_(name) {
  ctx_.stage().resizeListeners().add(std::string_view(name_), [this] { place(); });
}

void Veil::show() {
  engine::Node* root = ctx_.root();
  engine::Node* boxes = ctx_.child("Settingboxes");
  if (!root || !boxes) return;
  if (!ctx_.child(name_)) {
    engine::Node& added = root->addChild(std::make_unique<engine::Node>(name_));
    // Down the stacking order to just under the boxes; what lies above them keeps its order.
    for (int i = added.index(); i > boxes->index(); --i) root->swapChildrenAt(i, i - 1);
  }
  place();
  ctx_.setShown(name_, true);
}

void Veil::hide() { ctx_.setShown(name_, false); }

void Veil::place() {
  engine::Node* veil = ctx_.child(name_);
  engine::Node* root = ctx_.root();
  if (!veil || !root) return;
  // In the root's units, whatever its placement, so it covers exactly the screen.
  const engine::Placement g = root->globalPlacement();
  const double sw = ctx_.stage().width(), sh = ctx_.stage().height();
  veil->setPicture(std::make_shared<engine::RectPicture>(
      engine::Rect{-g.x / g.scaleX, -g.y / g.scaleY, sw / g.scaleX, sh / g.scaleY}, 0x66302038u));
}

}  // namespace saving

/*
 * Covers the editor with a plain rectangle and later fades it out in timed steps. raise() makes
 * the node once and reuses it afterwards; lift() starts the chain of fadeStep() calls, each
 * posting the next.
 */
#include "app/layout/editor_curtain.h"

#include <memory>

#include "engine/picture.h"

namespace app {

void EditorCurtain::raise(std::uint32_t rgb) {
  engine::Node* root = ctx_.root();
  if (!root) return;
  engine::Node* curtain = ctx_.child(kName);
  if (!curtain) {
    auto node = std::make_unique<engine::Node>(kName);
    node->setIgnoresTouches(true);
    curtain = &root->addChild(std::move(node));
  }
  // In the root's units, covering the screen whatever the root's placement.
  const engine::Placement g = root->globalPlacement();
  const double sw = ctx_.stage().width(), sh = ctx_.stage().height();
  // Undoes the root's placement: with g.x = 100, a scale of 2 and a screen 800 wide, the rectangle
  // starts at -50 and is 400 wide.
  curtain->setPicture(std::make_shared<engine::RectPicture>(
      engine::Rect{-g.x / g.scaleX, -g.y / g.scaleY, sw / g.scaleX, sh / g.scaleY},
      0xFF000000u | (rgb & 0xFFFFFF)));
  curtain->setTint({});
  curtain->setVisible(true);
  raised_ = true;
}

void EditorCurtain::lift() {
  if (!raised_) return;
  raised_ = false;
  fadeStep(1);
}

void EditorCurtain::fadeStep(int step) {
  engine::Node* curtain = ctx_.child(kName);
  if (!curtain) return;
  if (step > kFadeSteps) {
    curtain->setVisible(false);
    return;
  }
  engine::ColorTransform t;
  // Gives 0.75, 0.5 and 0.25; step 4 hides the node.
  t.alphaMultiplier = 1.0 - static_cast<double>(step) / (kFadeSteps + 1);
  curtain->setTint(t);
  engine::EventLoop& loop = ctx_.stage().loop();
  loop.postAt(loop.nowMs() + kFadeStepMs, [this, step] { fadeStep(step + 1); });
}

}  // namespace app

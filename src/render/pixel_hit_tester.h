#pragma once

#include <functional>

#include "engine/hit_tester.h"
#include "engine/node.h"

namespace render {

class Renderer;

// Hit testing by the pictures' pixels (alpha above a small threshold), topmost first.
// `drawFrame` brings the screen's frame up to date (the window's or the headless one): the
// test then reads the rasters drawn for it, so a tap after a resize makes no rasters of its own.
class PixelHitTester final : public engine::HitTester {
 public:
  explicit PixelHitTester(Renderer& renderer, std::function<void()> drawFrame = {})
      : renderer_(renderer), drawFrame_(std::move(drawFrame)) {}
  engine::Node* pick(engine::Node& root, double x, double y) override;

 private:
  Renderer& renderer_;
  std::function<void()> drawFrame_;
};

}  // namespace render

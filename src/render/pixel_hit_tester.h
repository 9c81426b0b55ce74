#pragma once

#include "engine/hit_tester.h"
#include "engine/node.h"

namespace render {

class Renderer;

// Hit testing by the pictures' pixels (alpha above a small threshold), topmost first. It reads
// the draw list and the rasters the last frame drew, and never draws a frame inside an input
// event: a picture with no raster yet (no frame showed it at this scale) is drawn only around
// the point.
class PixelHitTester final : public engine::HitTester {
 public:
  explicit PixelHitTester(Renderer& renderer) : renderer_(renderer) {}
  engine::Node* pick(engine::Node& root, double x, double y) override;

 private:
  Renderer& renderer_;
};

}  // namespace render

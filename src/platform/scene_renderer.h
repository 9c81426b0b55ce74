#pragma once

#include "engine/bitmap.h"
#include "engine/node.h"

namespace platform {

// What the app may ask of the drawing below it, without knowing how pictures are drawn:
// a picture of the scene as the screen shows it, a rectangle cut out of a bitmap, and a hint
// that some part of the scene is about to be drawn at another scale.
class SceneRenderer {
 public:
  virtual ~SceneRenderer() = default;
  // The whole scene at w x h screen pixels, starting from opaque white.
  virtual engine::Bitmap capture(int w, int h) = 0;
  // The rectangle (x, y, w, h) of `source`, whole pixels; what lies outside is transparent.
  virtual engine::Bitmap cut(const engine::Bitmap& source, int x, int y, int w, int h) = 0;
  // `node` has just been scaled by `factor` (a zoom): the frame that shows it need not wait
  // for its pictures to be rasterized at the new scale.
  virtual void drawAhead(const engine::Node& node, double factor) = 0;
};

}  // namespace platform

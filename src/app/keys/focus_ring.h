#pragma once

#include "engine/geometry.h"
#include "engine/stage.h"
#include "platform/scene_renderer.h"

namespace app {

// The frame drawn round the focused button: a node of its own at the top of the stage, above
// the app and its overlays, that touches go through. Its corners are rounded as the app's
// controls are (tiles, pills) where the platform draws smooth frames; square bars otherwise.
class FocusRing {
 public:
  static constexpr std::string_view kNodeName = "FocusRing";

  explicit FocusRing(engine::Stage& stage, platform::SceneRenderer* scene = nullptr)
      : stage_(stage), scene_(scene) {}

  // Round `rect` (stage pixels); an empty rect hides the ring.
  void show(const engine::Rect& rect);
  void hide() { show({}); }
  bool shown() const;

 private:
  engine::Node* node();
  bool showRounded(engine::Node& ring, const engine::Rect& rect);

  engine::Stage& stage_;
  platform::SceneRenderer* scene_;
  engine::Rect shownRect_;
};

}  // namespace app

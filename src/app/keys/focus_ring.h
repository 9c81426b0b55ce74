#pragma once

#include "engine/geometry.h"
#include "engine/stage.h"

namespace app {

// The frame drawn round the focused button: a node of its own at the top of the stage, above
// the app and its overlays, that touches go through.
class FocusRing {
 public:
  static constexpr std::string_view kNodeName = "FocusRing";

  explicit FocusRing(engine::Stage& stage) : stage_(stage) {}

  // Round `rect` (stage pixels); an empty rect hides the ring.
  void show(const engine::Rect& rect);
  void hide() { show({}); }
  bool shown() const;

 private:
  engine::Node* node();

  engine::Stage& stage_;
  engine::Rect shownRect_;
};

}  // namespace app

#pragma once

#include <string_view>

#include "engine/node.h"
#include "platform/scene_renderer.h"

namespace color {

// Drawing only: a frame round the open family's tab, drawn as the open category's tab is, and
// a ring round the swatch of the open family that each palette's target wears. All are
// run-time nodes on the panel that ignore touches, so they never change what a tap reaches.
class PanelMarks {
 public:
  static constexpr std::string_view kTabMark = "Colortabmark";
  static constexpr std::string_view kSwatchRing = "Colorswatchring";
  static constexpr std::string_view kSecondSwatchRing = "Colorswatchring2";

  // Frames `tab` (a child of `panel`); hides the frame when there is no tab.
  void markTab(engine::Node& panel, const engine::Node* tab, platform::SceneRenderer& scene);
  // Rings `swatch` (a swatch of a picker inside a family container of `panel`) with the ring
  // of the first palette or of the second, or hides that ring when there is none.
  void ringSwatch(engine::Node& panel, const engine::Node* swatch, bool second = false);

 private:
  static engine::Node& frame(engine::Node& panel, std::string_view name);
  static void shape(engine::Node& frame, const engine::Rect& r, double thickness,
                    std::uint32_t outer, std::uint32_t inner);

  engine::Rect tabShown_;
};

}  // namespace color

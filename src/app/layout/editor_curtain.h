#pragma once

#include <cstdint>

#include "context/app_context.h"

namespace app {

// Until the editor's first relayout (200 ms after it is entered) its nodes stand where the
// art put them, which is no layout of this screen. A curtain in the editor's backdrop colour
// hides that placement and, once the layout is done, fades away in a few frames: the editor
// appears in its place, with no jump. It ignores touches, so a press in those 200 ms reaches
// what it reached before.
class EditorCurtain {
 public:
  static constexpr const char* kName = "editorCurtain";
  static constexpr int kFadeSteps = 3;
  static constexpr std::int64_t kFadeStepMs = 16;

  explicit EditorCurtain(AppContext& ctx) : ctx_(ctx) {}

  void raise(std::uint32_t rgb);
  void lift();  // does nothing unless raised and not yet lifting

 private:
  void fadeStep(int step);

  AppContext& ctx_;
  bool raised_ = false;
};

}  // namespace app

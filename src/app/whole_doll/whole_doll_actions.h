#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "context/app_context.h"

namespace app {

// Clear, Random items and Random colours on the whole doll, behind the box `areyousurebox`,
// from both tool bars. Fields it owns in AppState: areyousure (pending action: 1 clear,
// 2 random items, 3 random colours, 5 none) and shownomore1..3 (per action: 1 ask first,
// 2 act at once).
class WholeDollActions {
 public:
  explicit WholeDollActions(AppContext& ctx);

  void ClearbuttonClick() { choose(1); }
  void RandomitembuttonClick() { choose(2); }
  void RandomcolorbuttonClick() { choose(3); }
  void areyousureboxyesClick() { executeaction(); }
  void areyousureboxnoClick();
  void dontshowagainClick();
  // Performs the pending action and hides the box; any other code does nothing at all.
  void executeaction();

  void clearDoll();
  void randomItems();
  void randomColors();

  // The tints Clear resets: every slot the colour panel tints but the eyebrow (it gets its
  // start tint), the effect and the sky (they keep theirs).
  static std::span<const std::string_view> clearedTints();

 private:
  void choose(int code);
  std::optional<int>* flagOf(int code);

  AppContext& ctx_;
};

}  // namespace app

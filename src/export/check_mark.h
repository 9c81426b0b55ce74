#pragma once

#include <string>
#include <string_view>

#include "context/app_context.h"
#include "engine/display_ticker.h"

namespace saving {

// The sign that a picture is on disk: a paged node of 13 or more pictures that rests on its
// first. Played, it shows and advances one picture per display tick, hides itself on its
// 13th, runs the rest hidden and stops when it is back on its first.
class CheckMark {
 public:
  static constexpr int kHideAt = 13;

  CheckMark(app::AppContext& ctx, std::string_view nodeName);

  // A mark that is showing runs on from where it is. One in its hidden tail starts again
  // from its first picture: run on, it would stop on its first picture still shown.
  void play();
  bool playing() const { return ticker_.running(); }

 private:
  void tick();

  app::AppContext& ctx_;
  std::string name_;
  engine::DisplayTicker ticker_;
};

}  // namespace saving

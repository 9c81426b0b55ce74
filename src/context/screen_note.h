#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace app {

class AppContext;

// The one place short messages show: where a picture went, a code copied, why a code or a
// file was refused. A note lies where no control does, takes no taps, is never part of a
// saved picture and goes after a few seconds; a newer note replaces an older one, whose
// timeout then leaves the newer one up.
class ScreenNote {
 public:
  static constexpr const char* kNodeName = "savedNote";
  static constexpr std::int64_t kShownMs = 4000;

  explicit ScreenNote(AppContext& ctx) : ctx_(ctx) {}

  // One or two short lines, shown at once.
  void show(const std::vector<std::string>& lines);
  void hide();
  // The note shown now, its lines joined by spaces; nothing when none shows.
  std::optional<std::string> text() const;

 private:
  engine::Rect room() const;

  AppContext& ctx_;
  int shown_ = 0;  // counts notes, so an older note's timeout leaves a newer one up
  std::string text_;
};

}  // namespace app

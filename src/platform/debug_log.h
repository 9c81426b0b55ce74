#pragma once

#include <string_view>

namespace platform {

// Plain text lines for whoever watches the app run ("Banner Not Ready", "mode1", ...).
// Services also report their own failures here (a corrupt store, an unwritable folder).
class DebugLog {
 public:
  virtual ~DebugLog() = default;
  virtual void line(std::string_view text) = 0;
};

}  // namespace platform

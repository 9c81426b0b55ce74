#pragma once

#include "platform/clipboard.h"

namespace platform {

// The window system's clipboard through SDL; needs SDL's video set up (the window).
class DesktopClipboard final : public Clipboard {
 public:
  void setText(std::string_view text) override;
  std::optional<std::string> text() const override;
};

}  // namespace platform

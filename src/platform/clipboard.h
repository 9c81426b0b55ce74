#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The desktop's clipboard, text only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(std::string_view text) = 0;
  // Nothing when it holds no text.
  virtual std::optional<std::string> text() const = 0;
};

// A clipboard of the app's own (headless runs, tests).
class MemoryClipboard final : public Clipboard {
 public:
  void setText(std::string_view text) override { text_ = std::string(text); }
  std::optional<std::string> text() const override { return text_; }

 private:
  std::optional<std::string> text_;
};

}  // namespace platform

#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/debug_log.h"

namespace platform {

// Writes each line to a stream (standard error by default), then hands it to the listener,
// which the headless runner uses to echo every line as JSON.
class StderrDebugLog final : public DebugLog {
 public:
  using Listener = std::function<void(const std::string&)>;

  explicit StderrDebugLog(std::FILE* out = stderr) : out_(out) {}

  void line(std::string_view text) override;
  // Replaces the listener; an empty one removes it.
  void setListener(Listener listener) { listener_ = std::move(listener); }
  // Off: the stream gets nothing, the listener still gets every line.
  void setEchoToStream(bool on) { echo_ = on; }
  // How a line is shown on the stream (made safe for a terminal); the listener gets it as is.
  void setStreamFormat(std::function<std::string(std::string_view)> format) {
    format_ = std::move(format);
  }

 private:
  std::FILE* out_;
  Listener listener_;
  bool echo_ = true;
  std::function<std::string(std::string_view)> format_;
};

}  // namespace platform

/*
 * Copies each debug-log line into a string of its own, in order of arrival, so a test can search
 * the text after the caller's buffer has gone.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_log.h"

namespace platform {

// Test double: keeps every line.
class RecordingDebugLog final : public DebugLog {
 public:
  void line(std::string_view text) override { lines_.emplace_back(text); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines that contain `part`.
  std::size_t countContaining(std::string_view part) const {
    // A line counts once, however often it holds the part.
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
      return l.find(part) != std::string::npos;
    }));
  }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace platform

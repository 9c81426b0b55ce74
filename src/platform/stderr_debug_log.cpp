#include "platform/stderr_debug_log.h"

namespace platform {

void StderrDebugLog::line(std::string_view text) {
  // One entry must stay one line for the readers that split on newlines.
  std::string s(text);
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  if (echo_ && out_) {
    s.push_back('\n');
    std::fwrite(s.data(), 1, s.size(), out_);
    std::fflush(out_);
    s.pop_back();
  }
  if (listener_) listener_(s);
}

}  // namespace platform

#include "platform/desktop/stderr_debug_log.h"

namespace platform {

void StderrDebugLog::line(std::string_view text) {
  // One entry must stay one line for the readers that split on newlines.
  std::string s(text);
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  if (echo_ && out_) {
    // The stream's format shows line breaks as escapes, which say more than a space.
    std::string shown = (format_ ? format_(text) : s) + '\n';
    std::fwrite(shown.data(), 1, shown.size(), out_);
    std::fflush(out_);
  }
  if (listener_) listener_(s);
}

}  // namespace platform

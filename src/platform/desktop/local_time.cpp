/*
 * Formats the current local time as fixed-width text, 15 characters plus the terminator.
 */
#include "platform/desktop/local_time.h"

#include <ctime>

namespace platform {

std::string localTimestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace platform

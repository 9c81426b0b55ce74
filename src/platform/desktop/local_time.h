#pragma once

#include <string>

namespace platform {

// The local time now as YYYYMMDD-HHMMSS, for names of files kept aside or saved.
std::string localTimestamp();

}  // namespace platform

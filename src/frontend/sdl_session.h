#pragma once

#include <string>

namespace frontend {

// SDL's video for the window, for as long as it lives; `ok` false (with the reason in `error`)
// where there is no display to show a window on.
struct SdlSession {
  bool ok = false;
  std::string error;
  SdlSession();
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace frontend

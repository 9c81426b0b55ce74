#pragma once

#include <string>
#include <string_view>

#include "platform/browser.h"
#include "platform/debug_log.h"

namespace platform {

// The system's default browser through SDL_OpenURL, which starts the desktop's URL opener
// directly (no shell parses the address).
class DesktopBrowser final : public Browser {
 public:
  explicit DesktopBrowser(DebugLog& log, std::string_view siteUrl = kDefaultSiteUrl);

  std::string siteUrl() const override { return site_; }
  void open(std::string_view url) override;

 private:
  DebugLog& log_;
  std::string site_;
};

}  // namespace platform

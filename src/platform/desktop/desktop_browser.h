#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/event_loop.h"
#include "platform/browser.h"
#include "platform/debug_log.h"

namespace platform {

// The system's default browser through the desktop's URL opener (`xdg-open`), started
// directly with the address as its one argument: no shell parses it. The opener's outcome is
// awaited off the app's thread; a failure comes back to the loop as a debug line.
class DesktopBrowser final : public Browser {
 public:
  DesktopBrowser(engine::EventLoop& loop, DebugLog& log, std::string_view siteUrl = kDefaultSiteUrl);
  ~DesktopBrowser() override;

  std::string siteUrl() const override { return site_; }
  void open(std::string_view url) override;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  DebugLog& log_;
  std::string site_;
};

}  // namespace platform

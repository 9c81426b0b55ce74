#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/browser.h"

namespace platform {

// Test double: remembers the pages it was asked to open, opens nothing.
class RecordingBrowser final : public Browser {
 public:
  explicit RecordingBrowser(std::string_view siteUrl = kDefaultSiteUrl)
      : site_(normalizedSiteUrl(siteUrl)) {}

  std::string siteUrl() const override { return site_; }
  void open(std::string_view url) override { opened_.emplace_back(url); }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::string site_;
  std::vector<std::string> opened_;
};

}  // namespace platform

#pragma once

#include "platform/ad_service.h"

namespace platform {

// No service on this device: nothing is ever answered or shown, and nothing is ever ready.
class NoAdService final : public AdService {
 public:
  bool present() const override { return false; }
  void queryConsentRequired(std::function<void()>, std::function<void()>) override {}
  void optIn(const std::vector<std::string>&) override {}
  void optOut() override {}
  bool isBannerReady() override { return false; }
  void showBanner(BannerPosition) override {}
  void hideBanner() override {}
  bool isInterstitialReady() override { return false; }
  void showInterstitial() override {}
};

}  // namespace platform

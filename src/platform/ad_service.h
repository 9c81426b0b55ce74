#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class BannerPosition { Top, Bottom };

// The advertising and data-consent service. One thread: answers come later as events on the
// app's event loop, never from inside the call that asked.
class AdService {
 public:
  virtual ~AdService() = default;

  // False when the device has no service at all: nothing will ever be answered or shown.
  virtual bool present() const { return true; }

  // Asks whether the user's consent to data processing is required. Later, exactly one of the
  // two runs as its own event; or neither, when the service never answers.
  virtual void queryConsentRequired(std::function<void()> onRequired,
                                    std::function<void()> onNotRequired) = 0;
  // The user accepted the service's terms for these ad providers.
  virtual void optIn(const std::vector<std::string>& providers) = 0;
  virtual void optOut() = 0;

  virtual bool isBannerReady() = 0;
  virtual void showBanner(BannerPosition position) = 0;
  virtual void hideBanner() = 0;

  virtual bool isInterstitialReady() = 0;
  // Returns at once; the ad closes on its own time.
  virtual void showInterstitial() = 0;
};

// "top" / "bottom", as the scripted service records it.
const char* toString(BannerPosition position);

}  // namespace platform

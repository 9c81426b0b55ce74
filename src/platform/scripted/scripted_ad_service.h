#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event_loop.h"
#include "platform/ad_service.h"

namespace platform {

// Test and headless double: answers only what a script tells it, draws nothing, and records
// every call as a short string ("consent-query", "opt-in admob", "opt-out", "is-banner-ready",
// "show-banner top", "hide-banner", "is-interstitial-ready", "show-interstitial").
// At first nothing is ready and no consent answer is set.
class ScriptedAdService final : public AdService {
 public:
  explicit ScriptedAdService(engine::EventLoop& loop) : loop_(loop) {}

  void queryConsentRequired(std::function<void()> onRequired,
                            std::function<void()> onNotRequired) override;
  void optIn(const std::vector<std::string>& providers) override;
  void optOut() override { calls_.emplace_back("opt-out"); }
  bool isBannerReady() override;
  void showBanner(BannerPosition position) override;
  void hideBanner() override { calls_.emplace_back("hide-banner"); }
  bool isInterstitialReady() override;
  void showInterstitial() override { calls_.emplace_back("show-interstitial"); }

  // Sets the answer to the consent query. Queries waiting for one get it now, each as its own
  // event; later queries get it one event after they are put. The answer stays set.
  void setConsentAnswer(bool required);
  void setBannerReady(bool ready) { bannerReady_ = ready; }
  void setInterstitialReady(bool ready) { interstitialReady_ = ready; }

  const std::vector<std::string>& calls() const { return calls_; }
  std::size_t pendingQueries() const { return pending_.size(); }

 private:
  using Answer = std::pair<std::function<void()>, std::function<void()>>;
  static void deliver(const Answer& a, bool required);

  engine::EventLoop& loop_;
  std::vector<std::string> calls_;
  std::vector<Answer> pending_;
  std::optional<bool> consentRequired_;
  bool bannerReady_ = false;
  bool interstitialReady_ = false;
};

}  // namespace platform

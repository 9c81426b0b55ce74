#include "platform/scripted/scripted_ad_service.h"

namespace platform {

void ScriptedAdService::deliver(const Answer& a, bool required) {
  const auto& fn = required ? a.first : a.second;
  if (fn) fn();
}

void ScriptedAdService::queryConsentRequired(std::function<void()> onRequired,
                                             std::function<void()> onNotRequired) {
  calls_.emplace_back("consent-query");
  Answer a{std::move(onRequired), std::move(onNotRequired)};
  if (!consentRequired_) {
    pending_.push_back(std::move(a));
    return;
  }
  // Never from inside the query itself: the asker may not be ready for the answer yet.
  loop_.post([a = std::move(a), required = *consentRequired_] { deliver(a, required); });
}

void ScriptedAdService::setConsentAnswer(bool required) {
  consentRequired_ = required;
  // Taken first: an answer may put a new query, which must wait for its own turn.
  std::vector<Answer> waiting = std::move(pending_);
  pending_.clear();
  for (const Answer& a : waiting) loop_.dispatch([&a, required] { deliver(a, required); });
}

void ScriptedAdService::optIn(const std::vector<std::string>& providers) {
  std::string call = "opt-in";
  for (const auto& p : providers) call += " " + p;
  calls_.push_back(std::move(call));
}

bool ScriptedAdService::isBannerReady() {
  calls_.emplace_back("is-banner-ready");
  return bannerReady_;
}

void ScriptedAdService::showBanner(BannerPosition position) {
  calls_.emplace_back(std::string("show-banner ") + toString(position));
}

bool ScriptedAdService::isInterstitialReady() {
  calls_.emplace_back("is-interstitial-ready");
  return interstitialReady_;
}

}  // namespace platform

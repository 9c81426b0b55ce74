#pragma once

#include "app/core/app_context.h"

namespace app {

// The consent question and the ad schedule of the start screen: the consent record, the
// consent menu, the banner and interstitial with their retry countdowns.
// Fields it owns in AppState: saveDataObject, startAds, isBannerShown, GDPRRequired, the two
// retry counters with their timers.
class ConsentAndAds {
 public:
  explicit ConsentAndAds(AppContext& ctx);

  // Start-screen set-up steps: open the record (6), read it (7), make the retry timers (9, 10).
  void openConsentStore();
  void checkSavedConsent();
  void createRetryTimers();

  void ConsentNeeded();
  void ConsentNotNeeded();
  void ShowGDPRMenu();
  void HideGDPRMenu();
  void PrivacyPolicy_fnc();
  void onGDPROptInClicked();
  void onGDPROptOutClicked();
  void GDPRPrivacyPolicy_fnc();
  void callBanner_fnc();
  void BannerAdTick();
  void ShowInterstitial();
  void adTick();

  // The stored answer, if there is one.
  std::optional<double> consentPicked() const;
  std::string privacyPolicyUrl() const;

 private:
  AppContext& ctx_;
  AppState& s_;
  std::unique_ptr<platform::KeyValueStore> store_;
};

}  // namespace app

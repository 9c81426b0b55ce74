#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/core/app_context.h"

namespace app {

// The consent question and the ad schedule of the start screen: the consent record, the
// consent menu, the banner and interstitial with their retry countdowns.
// Fields it owns in AppState: saveDataObject, startAds, isBannerShown, GDPRRequired, the two
// retry counters with their timers.
//
// An offline device may have no service, or one that never answers and never has an ad
// ready; the user is never kept out of the editor by that:
// - no answer to the consent query within kGiveUpMs: the start button enters the editor with
//   no ads for this run (a press made while waiting enters it when the wait ends), and an
//   answer that comes after that changes nothing; nothing is stored, so the next run asks;
// - no service at all: the start button enters the editor at once;
// - no interstitial ready within kGiveUpMs of the first press: the editor is entered without
//   it and the banner is asked for as usual (if the consent menu is open then, at the first
//   retry after it closes with ads still allowed);
// - once the editor shows, a pending interstitial retry is dropped;
// - a stored choice other than 0 or 1 counts as none: the question is asked again.
class ConsentAndAds {
 public:
  static constexpr std::int64_t kGiveUpMs = 3000;
  // Dims the start screen behind the menu and takes its taps; shown and hidden with the menu.
  static constexpr std::string_view kBackdropNode = "GDPR_Backdrop";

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

  // The stored answer, if there is a usable one (0 or 1).
  std::optional<double> consentPicked() const;
  std::string privacyPolicyUrl() const;

  // The start button enters the editor with no ads: there is no service, or it did not
  // answer the consent query in time.
  bool editorWithoutAds() const;
  // The start button was pressed; while the consent query waits for its answer, the editor
  // is entered when the wait runs out.
  void startPressed();
  // The editor screen is being set up.
  void editorEntered();

 private:
  void answered();
  void consentWaitOver();
  void interstitialWaitOver();
  void dropInterstitialRetry();
  void enterWithoutInterstitial();
  bool menuShown() const;
  bool waitingForAnswer() const { return queried_ && !answered_ && !gaveUpOnAnswer_; }

  AppContext& ctx_;
  AppState& s_;
  std::unique_ptr<platform::KeyValueStore> store_;
  // The two waits, each a single run of a repeating timer.
  engine::Timer consentWait_;
  engine::Timer interstitialWait_;
  bool queried_ = false;
  bool answered_ = false;
  bool gaveUpOnAnswer_ = false;
  bool pressedWhileWaiting_ = false;
  bool gaveUpOnInterstitial_ = false;
};

}  // namespace app

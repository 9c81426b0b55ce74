// Consent question and ad schedule: the routines of the start screen's privacy flow.
#include "app/app_root.h"

namespace app {

// A missing store counts as a missing answer, so both lead to the query, and the flags are then
// set by whichever callback the service runs.
void AppRoot::checkSavedConsent() {
  std::optional<double> picked = saveDataObject ? saveDataObject->getNumber("consentPicked")
                                                : std::nullopt;
  if (!picked) {
    services_.ads.queryConsentRequired([this] { ConsentNeeded(); }, [this] { ConsentNotNeeded(); });
    return;
  }
  // With a stored answer the privacy button opens the menu again instead of the browser, so the
  // user can change the choice.
  GDPRRequired = true;
  if (*picked == 0) {
    startAds = false;
    isBannerShown = false;
  } else if (*picked == 1) {
    startAds = true;
  }
}

void AppRoot::ConsentNeeded() {
  startAds = false;
  ShowGDPRMenu();
  GDPRRequired = true;
}

void AppRoot::ConsentNotNeeded() {
  startAds = true;
  HideGDPRMenu();
  GDPRRequired = false;
}

void AppRoot::ShowGDPRMenu() { setShown("GDPR_Menu", true); }
void AppRoot::HideGDPRMenu() { setShown("GDPR_Menu", false); }

void AppRoot::PrivacyPolicy_fnc() {
  if (GDPRRequired)
    ShowGDPRMenu();
  else
    services_.browser.open(privacyPolicyUrl());
}

void AppRoot::GDPRPrivacyPolicy_fnc() { services_.browser.open(privacyPolicyUrl()); }

void AppRoot::onGDPROptInClicked() {
  services_.ads.optIn({"admob"});
  // Set before callBanner_fnc, which returns at once while ads are off.
  startAds = true;
  if (saveDataObject) saveDataObject->setNumber("consentPicked", 1);
  HideGDPRMenu();
  if (!isBannerShown) callBanner_fnc();
}

void AppRoot::onGDPROptOutClicked() {
  services_.ads.optOut();
  startAds = false;
  if (saveDataObject) saveDataObject->setNumber("consentPicked", 0);
  HideGDPRMenu();
  services_.ads.hideBanner();
  isBannerShown = false;
}

void AppRoot::callBanner_fnc() {
  // Returning here also ends a running retry chain: after an opt-out the countdown still runs out
  // once, but no new one is armed.
  if (!startAds) return;
  if (services_.ads.isBannerReady()) {
    services_.ads.showBanner(platform::BannerPosition::Top);
    isBannerShown = true;
    return;
  }
  services_.log.line("Banner Not Ready");
  tsBanner = 2;
  cdsBanner = static_cast<int>(*tsBanner);
  BannerAdTimer->start();
  BannerAdTimer->ticks().add("BannerAdTick", [this] { BannerAdTick(); });
}

void AppRoot::BannerAdTick() {
  // With a cdDecBanner of 1, the first tick takes 2 to 1, the second takes 1 to 0, and the third
  // finds 0 and asks again.
  if (cdsBanner == 0) {
    tsBanner = 2;
    cdsBanner = 2;
    BannerAdTimer->stop();
    BannerAdTimer->ticks().remove("BannerAdTick");
    callBanner_fnc();
  } else {
    cdsBanner = static_cast<int>(*cdsBanner - *cdDecBanner);
  }
}

void AppRoot::ShowInterstitial() {
  if (!startAds) return;
  if (services_.ads.isInterstitialReady()) {
    services_.ads.showInterstitial();
    switchToEditor();
    callBanner_fnc();
    return;
  }
  services_.log.line("Inters Not Ready");
  ts = 2;
  cds = static_cast<int>(*ts);
  adTimer->start();
  adTimer->ticks().add("adTick", [this] { adTick(); });
}

void AppRoot::adTick() {
  if (cds == 0) {
    ts = 2;
    cds = 2;
    adTimer->stop();
    // Removed before ShowInterstitial, which may add a handler under this same key for the next
    // countdown; removing it afterwards would drop that new retry.
    adTimer->ticks().remove("adTick");
    ShowInterstitial();
  } else {
    cds = static_cast<int>(*cds - *cdDec);
  }
}

}  // namespace app

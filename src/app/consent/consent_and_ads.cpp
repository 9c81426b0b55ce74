#include "app/consent/consent_and_ads.h"

namespace app {

ConsentAndAds::ConsentAndAds(AppContext& ctx)
    : ctx_(ctx),
      s_(ctx.state()),
      consentWait_(ctx.stage().loop(), kGiveUpMs),
      interstitialWait_(ctx.stage().loop(), kGiveUpMs) {
  consentWait_.ticks().add("consentWaitOver", [this] { consentWaitOver(); });
  interstitialWait_.ticks().add("interstitialWaitOver", [this] { interstitialWaitOver(); });
  ctx_.onClick("privacyPolicyInGame_Btn", "PrivacyPolicy_fnc",
               [this](const engine::PointerEvent&) { PrivacyPolicy_fnc(); });
  ctx_.onClick("optIn_Btn", "onGDPROptInClicked",
               [this](const engine::PointerEvent&) { onGDPROptInClicked(); });
  ctx_.onClick("optOut_Btn", "onGDPROptOutClicked",
               [this](const engine::PointerEvent&) { onGDPROptOutClicked(); });
  ctx_.onClick("privacyPolicy_Btn", "GDPRPrivacyPolicy_fnc",
               [this](const engine::PointerEvent&) { GDPRPrivacyPolicy_fnc(); });
}

std::string ConsentAndAds::privacyPolicyUrl() const {
  return ctx_.services().browser.siteUrl() + "privacy-policy-apps/";
}

std::optional<double> ConsentAndAds::consentPicked() const {
  std::optional<double> v =
      s_.saveDataObject ? s_.saveDataObject->getNumber("consentPicked") : std::nullopt;
  // Anything else comes from an edited file and says nothing about the user's choice.
  if (v && *v != 0 && *v != 1) return std::nullopt;
  return v;
}

bool ConsentAndAds::editorWithoutAds() const {
  return !ctx_.services().ads.present() || (gaveUpOnAnswer_ && !answered_);
}

void ConsentAndAds::startPressed() {
  if (waitingForAnswer()) pressedWhileWaiting_ = true;
}

void ConsentAndAds::consentWaitOver() {
  consentWait_.stop();
  if (answered_ || ctx_.editorShown()) return;
  gaveUpOnAnswer_ = true;
  if (pressedWhileWaiting_) ctx_.switchToEditor();
}

void ConsentAndAds::answered() {
  answered_ = true;
  pressedWhileWaiting_ = false;
  consentWait_.stop();
}

void ConsentAndAds::editorEntered() {
  dropInterstitialRetry();
  interstitialWait_.stop();
}

void ConsentAndAds::dropInterstitialRetry() {
  if (!s_.adTimer) return;
  s_.adTimer->stop();
  s_.adTimer->ticks().remove("adTick");
}

void ConsentAndAds::interstitialWaitOver() {
  interstitialWait_.stop();
  const bool retryPending = s_.adTimer && s_.adTimer->running();
  if (ctx_.editorShown() || !s_.startAds || !retryPending) return;
  gaveUpOnInterstitial_ = true;
  // Not from under the consent menu, while the user answers it: the next retry enters.
  if (menuShown()) return;
  enterWithoutInterstitial();
}

void ConsentAndAds::enterWithoutInterstitial() {
  dropInterstitialRetry();
  ctx_.switchToEditor();
  callBanner_fnc();
}

bool ConsentAndAds::menuShown() const {
  const engine::Node* menu = ctx_.find("GDPR_Menu");
  return menu && menu->visible();
}

void ConsentAndAds::openConsentStore() {
  store_ = ctx_.services().stores.open("PelloraGDPR");
  s_.saveDataObject = store_.get();
}

void ConsentAndAds::checkSavedConsent() {
  std::optional<double> picked = consentPicked();
  if (!picked) {
    queried_ = true;
    consentWait_.start();
    ctx_.services().ads.queryConsentRequired([this] { ConsentNeeded(); },
                                             [this] { ConsentNotNeeded(); });
    return;
  }
  s_.GDPRRequired = true;
  if (*picked == 0) {
    s_.startAds = false;
    s_.isBannerShown = false;
  } else if (*picked == 1) {
    s_.startAds = true;
  }
}

void ConsentAndAds::createRetryTimers() {
  engine::EventLoop& loop = ctx_.stage().loop();
  s_.cdDecBanner = 1;
  s_.tsBanner = 2;
  s_.cdsBanner = static_cast<int>(*s_.tsBanner);
  s_.BannerAdTimer = std::make_unique<engine::Timer>(loop, static_cast<std::int64_t>(*s_.cdDecBanner * 1000));
  s_.cdDec = 1;
  s_.ts = 2;
  s_.cds = static_cast<int>(*s_.ts);
  s_.adTimer = std::make_unique<engine::Timer>(loop, static_cast<std::int64_t>(*s_.cdDec * 200));
}

// An answer after the editor was entered without one belongs to no question any more.
void ConsentAndAds::ConsentNeeded() {
  if (ctx_.editorShown()) return;
  answered();
  s_.startAds = false;
  ShowGDPRMenu();
  s_.GDPRRequired = true;
}

void ConsentAndAds::ConsentNotNeeded() {
  if (ctx_.editorShown()) return;
  answered();
  s_.startAds = true;
  HideGDPRMenu();
  s_.GDPRRequired = false;
}

// The backdrop goes with the menu: nothing behind the question reacts while it is asked.
void ConsentAndAds::ShowGDPRMenu() {
  ctx_.setShown(kBackdropNode, true);
  ctx_.setShown("GDPR_Menu", true);
}
void ConsentAndAds::HideGDPRMenu() {
  ctx_.setShown(kBackdropNode, false);
  ctx_.setShown("GDPR_Menu", false);
}

void ConsentAndAds::PrivacyPolicy_fnc() {
  if (s_.GDPRRequired)
    ShowGDPRMenu();
  else
    ctx_.services().browser.open(privacyPolicyUrl());
}

void ConsentAndAds::GDPRPrivacyPolicy_fnc() { ctx_.services().browser.open(privacyPolicyUrl()); }

void ConsentAndAds::onGDPROptInClicked() {
  ctx_.services().ads.optIn({"admob"});
  s_.startAds = true;
  if (s_.saveDataObject) s_.saveDataObject->setNumber("consentPicked", 1);
  HideGDPRMenu();
  if (!s_.isBannerShown) callBanner_fnc();
}

void ConsentAndAds::onGDPROptOutClicked() {
  ctx_.services().ads.optOut();
  s_.startAds = false;
  if (s_.saveDataObject) s_.saveDataObject->setNumber("consentPicked", 0);
  HideGDPRMenu();
  ctx_.services().ads.hideBanner();
  s_.isBannerShown = false;
}

void ConsentAndAds::callBanner_fnc() {
  if (!s_.startAds) return;
  platform::AdService& ads = ctx_.services().ads;
  if (ads.isBannerReady()) {
    ads.showBanner(platform::BannerPosition::Top);
    s_.isBannerShown = true;
    return;
  }
  ctx_.services().log.line("Banner Not Ready");
  s_.tsBanner = 2;
  s_.cdsBanner = static_cast<int>(*s_.tsBanner);
  s_.BannerAdTimer->start();
  s_.BannerAdTimer->ticks().add("BannerAdTick", [this] { BannerAdTick(); });
}

void ConsentAndAds::BannerAdTick() {
  if (s_.cdsBanner == 0) {
    s_.tsBanner = 2;
    s_.cdsBanner = 2;
    s_.BannerAdTimer->stop();
    s_.BannerAdTimer->ticks().remove("BannerAdTick");
    callBanner_fnc();
  } else {
    s_.cdsBanner = static_cast<int>(*s_.cdsBanner - *s_.cdDecBanner);
  }
}

void ConsentAndAds::ShowInterstitial() {
  // No second full-screen ad over the editor.
  if (ctx_.editorShown()) return;
  if (!s_.startAds) {
    // The path ends here; a later press counts its own 3 seconds.
    interstitialWait_.stop();
    gaveUpOnInterstitial_ = false;
    return;
  }
  platform::AdService& ads = ctx_.services().ads;
  if (ads.isInterstitialReady()) {
    ads.showInterstitial();
    ctx_.switchToEditor();
    callBanner_fnc();
    return;
  }
  ctx_.services().log.line("Inters Not Ready");
  if (gaveUpOnInterstitial_ && !menuShown()) {
    enterWithoutInterstitial();
    return;
  }
  s_.ts = 2;
  s_.cds = static_cast<int>(*s_.ts);
  s_.adTimer->start();
  s_.adTimer->ticks().add("adTick", [this] { adTick(); });
  // Counted from the first press that found no ad; later presses keep that start.
  if (!gaveUpOnInterstitial_) interstitialWait_.start();
}

void ConsentAndAds::adTick() {
  if (s_.cds == 0) {
    s_.ts = 2;
    s_.cds = 2;
    s_.adTimer->stop();
    s_.adTimer->ticks().remove("adTick");
    ShowInterstitial();
  } else {
    s_.cds = static_cast<int>(*s_.cds - *s_.cdDec);
  }
}

}  // namespace app

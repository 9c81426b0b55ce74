/*
 * Decides when the user is asked for ad consent and how a press on the start screen leads to the
 * editor, with or without a full-screen ad. Two states, one for the question and one for the
 * interstitial, move only through fire(), which looks the event up in kTransitions. Service
 * answers, button presses and timers become events, and a row's action does the work. The store
 * has to be opened before the saved choice is checked, and the retry timers created before an ad
 * is asked for. The startAds flag in the shared state gates both the banner and the interstitial.
 */
#include "app/consent/consent_and_ads.h"

namespace app {

ConsentAndAds::ConsentAndAds(AppContext& ctx)
    : ctx_(ctx),
      s_(ctx.state()),
      consentWait_(ctx.stage().loop(), kGiveUpMs),
      interstitialWait_(ctx.stage().loop(), kGiveUpMs) {
  // The ticks only report that time is up; the table decides what that means in the current state.
  consentWait_.ticks().add("consentWaitOver", [this] { fire(E::ConsentWaitOver); });
  interstitialWait_.ticks().add("interstitialWaitOver", [this] { fire(E::InterstitialWaitOver); });
  ctx_.onClick("privacyPolicyInGame_Btn", "PrivacyPolicy_fnc",
               [this](const engine::PointerEvent&) { PrivacyPolicy_fnc(); });
  ctx_.onClick("optIn_Btn", "onGDPROptInClicked",
               [this](const engine::PointerEvent&) { onGDPROptInClicked(); });
  ctx_.onClick("optOut_Btn", "onGDPROptOutClicked",
               [this](const engine::PointerEvent&) { onGDPROptOutClicked(); });
  ctx_.onClick("privacyPolicy_Btn", "GDPRPrivacyPolicy_fnc",
               [this](const engine::PointerEvent&) { GDPRPrivacyPolicy_fnc(); });
}

// The path is appended as it is, so siteUrl() has to end with a slash.
std::string ConsentAndAds::privacyPolicyUrl() const {
  return ctx_.services().browser.siteUrl() + "privacy-policy-apps/";
}

// Empty when no store is open, when nothing was saved, or when the value is neither 0 (opted out)
// nor 1 (opted in). A stored 2 therefore leads checkSavedConsent to ask again.
std::optional<double> ConsentAndAds::consentPicked() const {
  std::optional<double> v =
      s_.saveDataObject ? s_.saveDataObject->getNumber("consentPicked") : std::nullopt;
  // Anything else comes from an edited file and says nothing about the user's choice.
  if (v && *v != 0 && *v != 1) return std::nullopt;
  return v;
}

// clang-format off
const ConsentAndAds::Transition ConsentAndAds::kTransitions[] = {
  // on                    question           interstitial  guard                          -> question          interstitial  action
  {E::Asked,               Q::NotAsked,       I::Any,       nullptr,                          Q::Waiting,        I::Any,       &C::queryConsent},
  {E::Pressed,             Q::Waiting,        I::Any,       nullptr,                          Q::WaitingPressed, I::Any,       nullptr},
  {E::ConsentWaitOver,     Q::Waiting,        I::Any,       nullptr,                          Q::GaveUp,         I::Any,       nullptr},
  {E::ConsentWaitOver,     Q::WaitingPressed, I::Any,       nullptr,                          Q::GaveUp,         I::Any,       &C::enterEditor},
  // A late answer still counts while the start screen shows.
  {E::Answer,              Q::Waiting,        I::Any,       nullptr,                          Q::Answered,       I::Any,       nullptr},
  {E::Answer,              Q::WaitingPressed, I::Any,       nullptr,                          Q::Answered,       I::Any,       nullptr},
  {E::Answer,              Q::GaveUp,         I::Any,       nullptr,                          Q::Answered,       I::Any,       nullptr},
  {E::Answer,              Q::Answered,       I::Any,       nullptr,                          Q::Answered,       I::Any,       nullptr},
  // The path ends here; a later press counts its own wait.
  {E::AdsOff,              Q::Any,            I::Idle,      nullptr,                          Q::Any,            I::Idle,      nullptr},
  {E::AdsOff,              Q::Any,            I::Retrying,  nullptr,                          Q::Any,            I::Idle,      nullptr},
  {E::AdsOff,              Q::Any,            I::Overdue,   nullptr,                          Q::Any,            I::Idle,      nullptr},
  {E::AdReady,             Q::Any,            I::Idle,      nullptr,                          Q::Any,            I::Closed,    &C::showAdAndEnter},
  {E::AdReady,             Q::Any,            I::Retrying,  nullptr,                          Q::Any,            I::Closed,    &C::showAdAndEnter},
  {E::AdReady,             Q::Any,            I::Overdue,   nullptr,                          Q::Any,            I::Closed,    &C::showAdAndEnter},
  // The wait counts from the first press that found no ad; later presses keep that start.
  {E::NoAd,                Q::Any,            I::Idle,      nullptr,                          Q::Any,            I::Retrying,  &C::armRetry},
  {E::NoAd,                Q::Any,            I::Retrying,  nullptr,                          Q::Any,            I::Retrying,  &C::armRetry},
  {E::NoAd,                Q::Any,            I::Overdue,   &C::menuHidden,                   Q::Any,            I::Closed,    &C::enterWithoutInterstitial},
  {E::NoAd,                Q::Any,            I::Overdue,   nullptr,                          Q::Any,            I::Overdue,   &C::armRetry},
  // Not from under the consent menu, while the user answers it: the next retry enters.
  {E::InterstitialWaitOver, Q::Any,           I::Retrying,  &C::retryPendingMenuHidden,       Q::Any,            I::Closed,    &C::enterWithoutInterstitial},
  {E::InterstitialWaitOver, Q::Any,           I::Retrying,  &C::retryPending,                 Q::Any,            I::Overdue,   nullptr},
  {E::InterstitialWaitOver, Q::Any,           I::Retrying,  nullptr,                          Q::Any,            I::Idle,      nullptr},
  {E::EditorEntered,       Q::Any,            I::Any,       nullptr,                          Q::Closed,         I::Closed,    &C::closeStartScreen},
};
// clang-format on

bool ConsentAndAds::fire(Event e) {
  // The first row that fits wins, so guarded rows must stand before the unguarded row for the same
  // event and state. When the interstitial wait ends with a retry pending and the menu up, the
  // first such row fails its guard and the second moves to Overdue. Any on the left matches every
  // state; on the right it keeps the current one.
  for (const Transition& t : kTransitions) {
    if (t.on != e) continue;
    if (t.question != Q::Any && t.question != question_) continue;
    if (t.interstitial != I::Any && t.interstitial != interstitial_) continue;
    if (t.guard && !(this->*t.guard)()) continue;
    if (t.toQuestion != Q::Any) question_ = t.toQuestion;
    if (t.toInterstitial != I::Any) interstitial_ = t.toInterstitial;
    // State and waits are settled before the action runs, so an event fired from inside the action
    // meets the new state. An answer given during queryConsent already finds Waiting and is
    // accepted.
    matchWaits();
    if (t.action) (this->*t.action)();
    return true;
  }
  matchWaits();
  return false;
}

// Derives both waits from the states, so no transition has to start or stop one itself. It runs on
// every event, also when the state stays Retrying; keeping the first press's start relies on
// start() leaving a running wait alone.
void ConsentAndAds::matchWaits() {
  if (question_ == Q::Waiting || question_ == Q::WaitingPressed)
    consentWait_.start();
  else
    consentWait_.stop();
  if (interstitial_ == I::Retrying)
    interstitialWait_.start();
  else
    interstitialWait_.stop();
}

void ConsentAndAds::setMenu(Menu m) {
  menu_ = m;
  // The backdrop goes with the menu: nothing behind the question reacts while it is asked.
  ctx_.setShown(kBackdropNode, m == Menu::Shown);
  ctx_.setShown("GDPR_Menu", m == Menu::Shown);
}

// False once the user has opted out, even if the timer still runs, so the end of the wait then
// falls back to Idle instead of entering the editor.
bool ConsentAndAds::retryPending() const {
  return s_.startAds && s_.adTimer && s_.adTimer->running();
}

// GaveUp is not final: a late answer on the start screen moves the question to Answered, and this
// turns false again if an ad service is present.
bool ConsentAndAds::editorWithoutAds() const {
  return !ctx_.services().ads.present() || question_ == Q::GaveUp;
}

// Has an effect only in Waiting, where it makes the end of the consent wait enter the editor. In
// other states no row fits and nothing changes.
void ConsentAndAds::startPressed() { fire(E::Pressed); }

void ConsentAndAds::editorEntered() { fire(E::EditorEntered); }

void ConsentAndAds::queryConsent() {
  ctx_.services().ads.queryConsentRequired([this] { ConsentNeeded(); },
                                           [this] { ConsentNotNeeded(); });
}

void ConsentAndAds::enterEditor() { ctx_.switchToEditor(); }

// The interstitial state is already Closed here, so a further ShowInterstitial call returns at
// once.
void ConsentAndAds::showAdAndEnter() {
  ctx_.services().ads.showInterstitial();
  ctx_.switchToEditor();
  callBanner_fnc();
}

void ConsentAndAds::armRetry() {
  interstitialRetry().arm([this] { adTick(); });
}

// The retry is stopped before the switch, so no later tick can ask for an interstitial over the
// editor. The banner is still tried.
void ConsentAndAds::enterWithoutInterstitial() {
  closeStartScreen();
  ctx_.switchToEditor();
  callBanner_fnc();
}

// A pending interstitial retry is dropped.
void ConsentAndAds::closeStartScreen() {
  if (!s_.adTimer) return;
  s_.adTimer->stop();
  s_.adTimer->ticks().remove("adTick");
}

// store_ keeps the store alive and the shared state only borrows the pointer, so the two must be
// replaced together.
void ConsentAndAds::openConsentStore() {
  store_ = ctx_.services().stores.open("PelloraGDPR");
  s_.saveDataObject = store_.get();
}

// A valid saved choice skips the question, which stays NotAsked. GDPRRequired is set so that the
// in-game privacy button opens the menu, where the choice can be changed.
void ConsentAndAds::checkSavedConsent() {
  std::optional<double> picked = consentPicked();
  if (!picked) {
    fire(E::Asked);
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

// Only creates the timers; arm() starts them. The intervals come to 1 * 1000 = 1000 ms for the
// banner and 1 * 200 = 200 ms for the interstitial.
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
  // No Answer row exists for NotAsked or Closed, so fire() returns false there and neither the
  // flags nor the menu are touched.
  if (!fire(E::Answer)) return;
  s_.startAds = false;
  ShowGDPRMenu();
  s_.GDPRRequired = true;
}

void ConsentAndAds::ConsentNotNeeded() {
  if (!fire(E::Answer)) return;
  s_.startAds = true;
  HideGDPRMenu();
  s_.GDPRRequired = false;
}

void ConsentAndAds::ShowGDPRMenu() { setMenu(Menu::Shown); }
void ConsentAndAds::HideGDPRMenu() { setMenu(Menu::Hidden); }

void ConsentAndAds::PrivacyPolicy_fnc() {
  if (s_.GDPRRequired)
    ShowGDPRMenu();
  else
    ctx_.services().browser.open(privacyPolicyUrl());
}

void ConsentAndAds::GDPRPrivacyPolicy_fnc() { ctx_.services().browser.open(privacyPolicyUrl()); }

void ConsentAndAds::onGDPROptInClicked() {
  ctx_.services().ads.optIn({"admob"});
  // Must be set before callBanner_fnc below, which returns at once while startAds is false.
  s_.startAds = true;
  if (s_.saveDataObject) s_.saveDataObject->setNumber("consentPicked", 1);
  HideGDPRMenu();
  if (!s_.isBannerShown) callBanner_fnc();
}

void ConsentAndAds::onGDPROptOutClicked() {
  ctx_.services().ads.optOut();
  // This also ends pending retries: the next banner attempt returns early, and the next
  // interstitial attempt fires AdsOff.
  s_.startAds = false;
  if (s_.saveDataObject) s_.saveDataObject->setNumber("consentPicked", 0);
  HideGDPRMenu();
  ctx_.services().ads.hideBanner();
  s_.isBannerShown = false;
}

// Repeats itself through BannerAdTick until a banner is ready or startAds turns false.
void ConsentAndAds::callBanner_fnc() {
  if (!s_.startAds) return;
  platform::AdService& ads = ctx_.services().ads;
  if (ads.isBannerReady()) {
    ads.showBanner(platform::BannerPosition::Top);
    s_.isBannerShown = true;
    return;
  }
  ctx_.services().log.line("Banner Not Ready");
  bannerRetry().arm([this] { BannerAdTick(); });
}

void ConsentAndAds::BannerAdTick() {
  if (bannerRetry().tick()) callBanner_fnc();
}

// Runs for the first attempt and again from adTick. It only sorts the situation into AdsOff,
// AdReady or NoAd; showing, retrying or giving up is left to the table.
void ConsentAndAds::ShowInterstitial() {
  // No second full-screen ad over the editor.
  if (interstitial_ == I::Closed) return;
  if (!s_.startAds) {
    fire(E::AdsOff);
    return;
  }
  if (ctx_.services().ads.isInterstitialReady()) {
    fire(E::AdReady);
    return;
  }
  ctx_.services().log.line("Inters Not Ready");
  fire(E::NoAd);
}

void ConsentAndAds::adTick() {
  if (interstitialRetry().tick()) ShowInterstitial();
}

// Starts the countdown afresh at 2, so a press during a running countdown puts the next attempt
// off.
void ConsentAndAds::Retry::arm(std::function<void()> onTick) {
  ts = 2;
  cds = static_cast<int>(*ts);
  timer->start();
  timer->ticks().add(key, std::move(onTick));
}

// Returns true on the tick that finds the countdown at 0, and disarms itself first so that the
// caller can arm it again. With a step of 1, the ticks find 2, 1 and 0, so the third one reports:
// about 600 ms after arming at a 200 ms interval.
bool ConsentAndAds::Retry::tick() {
  if (cds == 0) {
    ts = 2;
    cds = 2;
    timer->stop();
    timer->ticks().remove(key);
    return true;
  }
  cds = static_cast<int>(*cds - *dec);
  return false;
}

}  // namespace app

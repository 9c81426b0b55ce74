#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "context/app_context.h"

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
  // The consent question, from the start screen's check of the record to the editor.
  enum class Question {
    Any,             // in a row's "from": every state; in its "to": unchanged
    NotAsked,        // no query made: the record held an answer, or the check has not run
    Waiting,         // queried; the consent wait runs
    WaitingPressed,  // queried, and the start button was pressed meanwhile
    Answered,
    GaveUp,  // the wait ran out unanswered: the editor is entered with no ads
    Closed,  // the editor shows; a late answer belongs to no question
  };
  // The start button's full-screen ad.
  enum class Interstitial {
    Any,
    Idle,      // no press waits for an ad
    Retrying,  // no ad was ready; retries come and the interstitial wait runs
    Overdue,   // the wait ran out while the menu was open: the next retry enters
    Closed,    // the editor shows
  };
  enum class Menu { Hidden, Shown };
  enum class Event {
    Asked,    // the record held no answer and the service was queried
    Answer,   // the service answered the query
    Pressed,  // the start button
    ConsentWaitOver,
    AdsOff,  // an interstitial was asked for while ads are off
    AdReady,
    NoAd,
    InterstitialWaitOver,
    EditorEntered,
  };
  using Q = Question;
  using I = Interstitial;
  using E = Event;
  using C = ConsentAndAds;
  // A row of the one table that says what each event does in each state.
  struct Transition {
    Event on;
    Question question;
    Interstitial interstitial;
    bool (ConsentAndAds::*guard)() const;  // none: always
    Question toQuestion;
    Interstitial toInterstitial;
    void (ConsentAndAds::*action)();  // none: nothing
  };
  static const Transition kTransitions[];

  // Takes the first row that matches the states and whose guard holds, moves to its states,
  // sets the waits to match them, then runs its action. An event no row takes changes nothing
  // and returns false.
  bool fire(Event e);
  // Each wait runs exactly while its machine is in the state that waits.
  void matchWaits();
  void setMenu(Menu m);

  // Guards.
  bool menuHidden() const { return menu_ == Menu::Hidden; }
  bool retryPending() const;
  bool retryPendingMenuHidden() const { return retryPending() && menuHidden(); }

  // Actions.
  void queryConsent();
  void enterEditor();
  void showAdAndEnter();
  void armRetry();
  void enterWithoutInterstitial();
  void closeStartScreen();

  // A retry countdown: the timer ticks every `dec` seconds' worth, `cds` counts down from
  // `ts`, and at 0 the countdown starts again and the ad is asked for once more.
  struct Retry {
    std::optional<double>& ts;
    std::optional<int>& cds;
    std::optional<double>& dec;
    std::unique_ptr<engine::Timer>& timer;
    std::string_view key;

    void arm(std::function<void()> onTick);
    // True when the countdown ran out: the retry is due now.
    bool tick();
  };
  Retry bannerRetry() {
    return {s_.tsBanner, s_.cdsBanner, s_.cdDecBanner, s_.BannerAdTimer, "BannerAdTick"};
  }
  Retry interstitialRetry() { return {s_.ts, s_.cds, s_.cdDec, s_.adTimer, "adTick"}; }

  AppContext& ctx_;
  AppState& s_;
  std::unique_ptr<platform::KeyValueStore> store_;
  // The two waits, each a single run of a repeating timer.
  engine::Timer consentWait_;
  engine::Timer interstitialWait_;
  Question question_ = Question::NotAsked;
  Interstitial interstitial_ = Interstitial::Idle;
  Menu menu_ = Menu::Hidden;
};

}  // namespace app

/*
 * Checks three implementations of one ad interface: a scripted one that records its calls and
 * answers on cue, one that does nothing, and one that draws its own ads as nodes on an overlay.
 * Time comes from a virtual clock, so a delayed consent answer arrives when a test advances the
 * loop or runs what is due. The overlay tests put an app scene and an overlay node on a stage,
 * supply art through a lookup by name, and compare node bounds after resizes and taps. They mostly
 * call the service outside a loop event, so they flush removed nodes by hand before checking that
 * these are gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/node.h"
#include "engine/node_def.h"
#include "engine/picture.h"
#include "engine/stage.h"
#include "platform/desktop/house_ad_service.h"
#include "platform/desktop/none_ad_service.h"
#include "platform/scripted/scripted_ad_service.h"

namespace {

using platform::BannerPosition;

// Counts the answers to one consent query.
struct ConsentAnswers {
  int required = 0, notRequired = 0;
  // The two callbacks hold `this`, so the counter must outlive any query that may still be
  // answered.
  void ask(platform::AdService& s) {
    s.queryConsentRequired([this] { ++required; }, [this] { ++notRequired; });
  }
};

class AdServiceTest : public ::testing::Test {
 protected:
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
};

// --- scripted ---

TEST_F(AdServiceTest, ScriptedRecordsEveryCallInOrder) {
  platform::ScriptedAdService ads(loop);
  ConsentAnswers a;
  a.ask(ads);
  ads.optIn({"admob"});
  ads.optOut();
  EXPECT_FALSE(ads.isBannerReady());
  ads.showBanner(BannerPosition::Top);
  ads.hideBanner();
  EXPECT_FALSE(ads.isInterstitialReady());
  ads.showInterstitial();
  // Readiness checks are recorded too, so the two EXPECT_FALSE lines above add their own entries.
  // Another check placed before this comparison would change the list.
  EXPECT_EQ(ads.calls(),
            (std::vector<std::string>{"consent-query", "opt-in admob", "opt-out", "is-banner-ready",
                                      "show-banner top", "hide-banner", "is-interstitial-ready",
                                      "show-interstitial"}));
  ads.setBannerReady(true);
  ads.setInterstitialReady(true);
  EXPECT_TRUE(ads.isBannerReady());
  EXPECT_TRUE(ads.isInterstitialReady());
}

TEST_F(AdServiceTest, ScriptedAnswersAPendingQueryTheMomentTheScriptSays) {
  platform::ScriptedAdService ads(loop);
  ConsentAnswers a;
  a.ask(ads);
  loop.advanceBy(60'000);  // no answer without the script
  EXPECT_EQ(a.required + a.notRequired, 0);
  EXPECT_EQ(ads.pendingQueries(), 1u);

  // With a query already pending, the answer arrives inside this call: the counts are right
  // without running the loop.
  ads.setConsentAnswer(true);
  EXPECT_EQ(a.required, 1);
  EXPECT_EQ(a.notRequired, 0);
  EXPECT_EQ(ads.pendingQueries(), 0u);

  // Answered once: a new script answer does not reach an answered query.
  ads.setConsentAnswer(false);
  loop.runDue();
  EXPECT_EQ(a.required, 1);
  EXPECT_EQ(a.notRequired, 0);
}

TEST_F(AdServiceTest, ScriptedAnswerGivenEarlierComesOneEventAfterTheQuery) {
  platform::ScriptedAdService ads(loop);
  ads.setConsentAnswer(false);
  ConsentAnswers a, b;
  a.ask(ads);
  EXPECT_EQ(a.notRequired, 0) << "answered inside the query";
  // No time needs to pass. The answer is already due, but as an event of its own, so the asking
  // code finishes before its callback runs.
  loop.runDue();
  EXPECT_EQ(a.notRequired, 1);
  EXPECT_EQ(a.required, 0);

  b.ask(ads);  // the answer stays set for later queries
  loop.runDue();
  EXPECT_EQ(b.notRequired, 1);
  EXPECT_EQ(a.notRequired, 1);
}

// The first answer asks again while `setConsentAnswer` is still handing out answers. The new query
// must not be answered in that same call; it gets its answer from the next run of the loop, as any
// query put after the answer was set.
TEST_F(AdServiceTest, ScriptedAnswerCanPutAFreshQueryWhichWaitsItsTurn) {
  platform::ScriptedAdService ads(loop);
  ConsentAnswers second;
  int first = 0;
  ads.queryConsentRequired(
      [&] {
        ++first;
        second.ask(ads);
      },
      [] {});
  ads.setConsentAnswer(true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second.required, 0);
  loop.runDue();
  EXPECT_EQ(second.required, 1);
}

// --- none ---

TEST_F(AdServiceTest, NoServiceNeverAnswersAndNothingIsReady) {
  platform::NoAdService ads;
  EXPECT_FALSE(ads.present());
  EXPECT_TRUE(platform::ScriptedAdService(loop).present());
  ConsentAnswers a;
  a.ask(ads);
  ads.optIn({"admob"});
  ads.showBanner(BannerPosition::Top);
  ads.showInterstitial();
  // Stronger than seeing no answer: no timer was even scheduled. The hour that follows then
  // confirms that the counts stay at zero.
  EXPECT_EQ(loop.nextDueMs(), std::nullopt);
  loop.advanceBy(3'600'000);
  EXPECT_EQ(a.required + a.notRequired, 0);
  EXPECT_FALSE(ads.isBannerReady());
  EXPECT_FALSE(ads.isInterstitialReady());
}

// --- house ---

engine::NodeDef pictureDef(std::string name, engine::Rect r, bool button = false) {
  // The rectangle is in the node's own coordinates, so a child's place is given in pixels of its
  // parent's unscaled art.
  engine::NodeDef d;
  d.name = std::move(name);
  d.button = button;
  d.picture = std::make_shared<engine::RectPicture>(r, 0xFFFF8800);
  return d;
}

class HouseAdTest : public AdServiceTest {
 protected:
  // The scene and the overlay are siblings under the stage root, which owns them; `overlay` is a
  // plain pointer into that tree. The close button fills x 400 to 500 and y 0 to 100 of the 500 x
  // 1000 ad, which the tap positions further down rely on.
  HouseAdTest() {
    stage.resize(1000, 800);
    // The app's scene, then the overlay layer above it.
    stage.root().addChild(std::make_unique<engine::Node>("AppRoot"));
    overlay = &stage.root().addChild(std::make_unique<engine::Node>("Overlays"));

    banner = pictureDef("HouseBanner", {0, 0, 600, 100});
    interstitial = pictureDef("HouseInterstitial", {0, 0, 500, 1000});
    interstitial.children.push_back(pictureDef("HouseInterstitialClose", {400, 0, 100, 100}, true));
  }

  // The lookup returns pointers to the fixture's own definitions, so the fixture must outlive the
  // service. Tests that alter the art do so before calling this. With `withArt` false each name
  // gives null, as if no art were installed.
  std::unique_ptr<platform::HouseAdService> make(bool withArt = true) {
    return std::make_unique<platform::HouseAdService>(
        stage, *overlay, [this, withArt](std::string_view name) -> const engine::NodeDef* {
          if (!withArt) return nullptr;
          if (name == banner.name) return &banner;
          if (name == interstitial.name) return &interstitial;
          return nullptr;
        });
  }
  // Removed nodes are retired first and let go here. A loop event has its own end; calls made
  // straight from a test do not, so they need this before looking for what is gone.
  void endEvent() { stage.flushRetired(); }
  void tap(double x, double y) {
    stage.pointerDown(x, y);
    stage.pointerUp(x, y);
    endEvent();
  }

  engine::Stage stage{loop};
  engine::Node* overlay = nullptr;
  engine::NodeDef banner, interstitial;
};

TEST_F(HouseAdTest, AnswersConsentRequiredAfterItsDelay) {
  auto ads = make();
  ConsentAnswers a;
  a.ask(*ads);
  // One millisecond short of the delay and then the last one, which pins the answer to the exact
  // moment. The minute after that shows it does not repeat.
  loop.advanceBy(platform::HouseAdService::kConsentDelayMs - 1);
  EXPECT_EQ(a.required, 0);
  loop.advanceBy(1);
  EXPECT_EQ(a.required, 1);
  loop.advanceBy(60'000);
  EXPECT_EQ(a.required, 1);
  EXPECT_EQ(a.notRequired, 0);
}

TEST_F(HouseAdTest, BannerSitsWholeAndCentredAtTheTopAtMost90PixelsHigh) {
  stage.resize(900, 1600);
  auto ads = make();
  EXPECT_TRUE(ads->isBannerReady());
  ads->showBanner(BannerPosition::Top);
  ads->showBanner(BannerPosition::Top);  // shown once only
  ASSERT_EQ(overlay->childCount(), 1u);
  engine::Node* b = overlay->child("HouseBanner");
  ASSERT_NE(b, nullptr);
  // 600x100 drawn at 0.9, uniform: whole, and centred.
  EXPECT_EQ(b->bounds(), (engine::Rect{180, 0, 540, 90}));

  // A wide screen leaves it at its cap rather than stretching it across.
  stage.resize(2000, 500);
  // Same size as before, only centred anew: (2000 - 540) / 2 = 730.
  EXPECT_EQ(b->bounds(), (engine::Rect{730, 0, 540, 90}));
  // A screen narrower than the banner: as wide as the screen, shorter in proportion.
  stage.resize(300, 500);
  // Here the width sets the scale: 300 / 600 = 0.5, and so a height of 50, below the cap.
  EXPECT_EQ(b->bounds(), (engine::Rect{0, 0, 300, 50}));

  ads->hideBanner();
  endEvent();
  EXPECT_EQ(overlay->child("HouseBanner"), nullptr);
  EXPECT_FALSE(ads->bannerShown());
  EXPECT_EQ(stage.root().child("AppRoot")->childCount(), 0u) << "ads must stay out of the scene";
}

TEST_F(HouseAdTest, BannerKeepsToTheEditorsStripWhenTheStripChanges) {
  stage.resize(900, 1600);
  engine::Node& space = stage.root().child("AppRoot")->addChild(std::make_unique<engine::Node>("Banneradspace"));
  space.setPicture(std::make_shared<engine::RectPicture>(engine::Rect{0, 0, 600, 60}, 0xFFFFFFFF));
  space.setScale(0.5);  // 30 pixels high
  auto ads = make();
  // The app's strip, as the app measures it.
  ads->setBannerSpace([&space]() -> std::optional<double> {
    // Measured through the global placement so that the node's scale counts: the 60 pixel picture
    // at 0.5 gives 30. It is read when asked, so a later change of scale shows in the next answer.
    return space.globalPlacement().apply(space.contentBounds()).h;
  });
  ads->showBanner(BannerPosition::Top);
  engine::Node* b = overlay->child("HouseBanner");
  ASSERT_NE(b, nullptr);
  // The strip's 30 pixels replace the cap: scale 0.3, width 180, left edge (900 - 180) / 2 = 360.
  EXPECT_EQ(b->bounds(), (engine::Rect{360, 0, 180, 30}));
  // The editor sizes its strip on a timer, not only on resizes: the banner follows at the
  // end of that event.
  loop.dispatch([&] { space.setScale(1.2); });
  // The strip is now 60 * 1.2 = 72 high, so the banner is 600 * 0.72 = 432 wide and starts at (900
  // - 432) / 2 = 234. There was no resize in between.
  EXPECT_EQ(b->bounds(), (engine::Rect{234, 0, 432, 72}));
}

TEST_F(HouseAdTest, BannerCapGrowsWithTheDisplaysDensity) {
  stage.resize(2000, 1600);
  auto ads = std::make_unique<platform::HouseAdService>(
      stage, *overlay, [this](std::string_view name) { return name == banner.name ? &banner : nullptr; }, 2.0);
  ads->showBanner(BannerPosition::Top);
  // Density 2 doubles the cap to 180, so the scale is 1.8: width 1080, left edge (2000 - 1080) / 2
  // = 460.
  EXPECT_EQ(overlay->child("HouseBanner")->bounds(), (engine::Rect{460, 0, 1080, 180}));
}

TEST_F(HouseAdTest, InterstitialCoversTheStageAndEveryButtonOnItClosesIt) {
  interstitial.children.push_back(pictureDef("HouseInterstitialPlay", {100, 800, 300, 100}, true));
  auto ads = make();
  // The second round also shows that an ad is ready again once the first has been closed.
  for (const char* which : {"close", "big"}) {
    SCOPED_TRACE(which);
    ASSERT_TRUE(ads->isInterstitialReady());
    ads->showInterstitial();
    EXPECT_FALSE(ads->isInterstitialReady());
    engine::Node* cover = overlay->child("HouseInterstitialCover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->bounds(), (engine::Rect{0, 0, 1000, 800}));
    engine::Node* ad = cover->child("HouseInterstitial");
    ASSERT_NE(ad, nullptr);
    // Fit inside a margin of 4% of the shorter side (32), centred: 500x1000 at 0.736.
    EXPECT_NEAR(ad->y(), 32, 1e-9);
    // The height left is 800 - 2 * 32 = 736, which makes the scale 736 / 1000 and the width 500 *
    // 0.736 = 368. The left edge at 316 is the base for the taps below.
    EXPECT_NEAR(ad->height(), 736, 1e-9);
    EXPECT_NEAR(ad->x(), (1000 - 368) / 2.0, 1e-9);

    // A tap beside the ad hits the backdrop, not the scene below, and closes nothing.
    tap(100, 400);
    EXPECT_TRUE(ads->interstitialShown());
    // Both taps turn a point of the unscaled art into stage pixels by scaling it and adding the
    // ad's corner (316, 32). Point (450, 40) lies in the close button, and (250, 850) in the play
    // button added above.
    if (std::string(which) == "close")
      tap(316 + 450 * 0.736, 32 + 40 * 0.736);
    else
      tap(316 + 250 * 0.736, 32 + 850 * 0.736);
    EXPECT_FALSE(ads->interstitialShown());
    EXPECT_EQ(overlay->child("HouseInterstitialCover"), nullptr);
  }
}

TEST_F(HouseAdTest, InterstitialKeepsAMarginToTheEdgesAtEverySize) {
  auto ads = make();
  ads->showInterstitial();
  for (auto [w, h] : {std::pair{1000, 800}, {540, 960}, {1280, 800}, {320, 480}, {100, 3000},
                      {3000, 100}, {30, 30}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // The ad is already up, so each size tests the new layout on a resize, not the first placing.
    stage.resize(w, h);
    engine::Rect r = overlay->child("HouseInterstitialCover")->child("HouseInterstitial")->bounds();
    // The margin is 4% of the shorter side but at least 12. At 320 x 480 it is 12.8; at 30 x 30
    // the minimum applies and leaves 6 pixels for the ad.
    const double m = std::max(12.0, 0.04 * std::min(w, h));
    EXPECT_GE(r.x, m - 1e-9);
    EXPECT_GE(r.y, m - 1e-9);
    EXPECT_LE(r.right(), w - m + 1e-9);
    EXPECT_LE(r.bottom(), h - m + 1e-9);
  }
}

TEST_F(HouseAdTest, InterstitialStaysAboveABannerShownAfterIt) {
  auto ads = make();
  ads->showInterstitial();
  ads->showBanner(BannerPosition::Top);
  ASSERT_EQ(overlay->childCount(), 2u);
  // Later children lie above earlier ones, so the banner has to be put in below the cover although
  // it is shown second.
  EXPECT_EQ(overlay->childAt(1)->name(), "HouseInterstitialCover");
}

TEST_F(HouseAdTest, InterstitialWithoutCloseButtonClosesOnAnyTap) {
  interstitial.children.clear();
  auto ads = make();
  ads->showInterstitial();
  // This point is beside the ad, which starts at x 316 on this stage. With a close button such a
  // tap does nothing; without one it has to close, or the ad could not be dismissed.
  tap(10, 10);
  EXPECT_FALSE(ads->interstitialShown());
}

TEST_F(HouseAdTest, WithoutItsArtItDrawsNothingButAnswersTheSame) {
  auto ads = make(false);
  ConsentAnswers a;
  a.ask(*ads);
  EXPECT_TRUE(ads->isBannerReady());
  EXPECT_TRUE(ads->isInterstitialReady());
  ads->showBanner(BannerPosition::Top);
  ads->showInterstitial();
  EXPECT_EQ(overlay->childCount(), 0u);
  // The state follows the calls, not the drawing: the banner counts as shown although the overlay
  // is empty. Callers see the same answers with and without art.
  EXPECT_TRUE(ads->bannerShown());
  loop.advanceBy(platform::HouseAdService::kConsentDelayMs);
  EXPECT_EQ(a.required, 1);
}

TEST_F(HouseAdTest, GoingAwayTakesItsNodesAlong) {
  auto ads = make();
  ads->showBanner(BannerPosition::Top);
  ads->showInterstitial();
  // Destroyed with both ads still up. The service has to take down its own nodes, as the overlay
  // belongs to the stage and lives on.
  ads.reset();
  endEvent();
  EXPECT_EQ(overlay->childCount(), 0u);
  stage.resize(500, 500);  // its resize listener is gone too
}

}  // namespace

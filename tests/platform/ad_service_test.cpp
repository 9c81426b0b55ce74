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
#include "platform/house_ad_service.h"
#include "platform/none_ad_service.h"
#include "platform/scripted_ad_service.h"

namespace {

using platform::BannerPosition;

// Counts the answers to one consent query.
struct ConsentAnswers {
  int required = 0, notRequired = 0;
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
  loop.runDue();
  EXPECT_EQ(a.notRequired, 1);
  EXPECT_EQ(a.required, 0);

  b.ask(ads);  // the answer stays set for later queries
  loop.runDue();
  EXPECT_EQ(b.notRequired, 1);
  EXPECT_EQ(a.notRequired, 1);
}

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
  ConsentAnswers a;
  a.ask(ads);
  ads.optIn({"admob"});
  ads.showBanner(BannerPosition::Top);
  ads.showInterstitial();
  EXPECT_EQ(loop.nextDueMs(), std::nullopt);
  loop.advanceBy(3'600'000);
  EXPECT_EQ(a.required + a.notRequired, 0);
  EXPECT_FALSE(ads.isBannerReady());
  EXPECT_FALSE(ads.isInterstitialReady());
}

// --- house ---

engine::NodeDef pictureDef(std::string name, engine::Rect r, bool button = false) {
  engine::NodeDef d;
  d.name = std::move(name);
  d.button = button;
  d.picture = std::make_shared<engine::RectPicture>(r, 0xFFFF8800);
  return d;
}

class HouseAdTest : public AdServiceTest {
 protected:
  HouseAdTest() {
    stage.resize(1000, 800);
    // The app's scene, then the overlay layer above it.
    stage.root().addChild(std::make_unique<engine::Node>("AppRoot"));
    overlay = &stage.root().addChild(std::make_unique<engine::Node>("Overlays"));

    banner = pictureDef("HouseBanner", {0, 0, 600, 100});
    interstitial = pictureDef("HouseInterstitial", {0, 0, 500, 1000});
    interstitial.children.push_back(pictureDef("HouseInterstitialClose", {400, 0, 100, 100}, true));
  }

  std::unique_ptr<platform::HouseAdService> make(bool withArt = true) {
    return std::make_unique<platform::HouseAdService>(
        stage, *overlay, [this, withArt](std::string_view name) -> const engine::NodeDef* {
          if (!withArt) return nullptr;
          if (name == banner.name) return &banner;
          if (name == interstitial.name) return &interstitial;
          return nullptr;
        });
  }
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
  loop.advanceBy(platform::HouseAdService::kConsentDelayMs - 1);
  EXPECT_EQ(a.required, 0);
  loop.advanceBy(1);
  EXPECT_EQ(a.required, 1);
  loop.advanceBy(60'000);
  EXPECT_EQ(a.required, 1);
  EXPECT_EQ(a.notRequired, 0);
}

TEST_F(HouseAdTest, BannerSpansTheTopAndFollowsResizes) {
  stage.resize(900, 1600);
  auto ads = make();
  EXPECT_TRUE(ads->isBannerReady());
  ads->showBanner(BannerPosition::Top);
  ads->showBanner(BannerPosition::Top);  // shown once only
  ASSERT_EQ(overlay->childCount(), 1u);
  engine::Node* b = overlay->child("HouseBanner");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->bounds(), (engine::Rect{0, 0, 900, 150}));

  // Wide: full width, but no taller than the room the editor keeps for it.
  stage.resize(2000, 500);
  EXPECT_DOUBLE_EQ(b->width(), 2000);
  EXPECT_DOUBLE_EQ(b->height(), 100);
  EXPECT_DOUBLE_EQ(b->y(), 0);

  ads->hideBanner();
  endEvent();
  EXPECT_EQ(overlay->child("HouseBanner"), nullptr);
  EXPECT_FALSE(ads->bannerShown());
  EXPECT_EQ(stage.root().child("AppRoot")->childCount(), 0u) << "ads must stay out of the scene";
}

TEST_F(HouseAdTest, InterstitialCoversTheStageAndClosesByItsOwnButton) {
  auto ads = make();
  ASSERT_TRUE(ads->isInterstitialReady());
  ads->showInterstitial();
  EXPECT_FALSE(ads->isInterstitialReady());
  engine::Node* cover = overlay->child("HouseInterstitialCover");
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->bounds(), (engine::Rect{0, 0, 1000, 800}));
  engine::Node* ad = cover->child("HouseInterstitial");
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->bounds(), (engine::Rect{300, 0, 400, 800}));  // fit and centred

  // A tap beside the ad hits the backdrop, not the scene below, and closes nothing.
  tap(100, 400);
  EXPECT_TRUE(ads->interstitialShown());
  // The close button sits at the ad's top right: (400..500, 0..100) scaled by 0.8 from x 300.
  tap(300 + 450 * 0.8, 40);
  EXPECT_FALSE(ads->interstitialShown());
  EXPECT_EQ(overlay->child("HouseInterstitialCover"), nullptr);
  EXPECT_TRUE(ads->isInterstitialReady());
}

TEST_F(HouseAdTest, InterstitialStaysAboveABannerShownAfterIt) {
  auto ads = make();
  ads->showInterstitial();
  ads->showBanner(BannerPosition::Top);
  ASSERT_EQ(overlay->childCount(), 2u);
  EXPECT_EQ(overlay->childAt(1)->name(), "HouseInterstitialCover");
}

TEST_F(HouseAdTest, InterstitialWithoutCloseButtonClosesOnAnyTap) {
  interstitial.children.clear();
  auto ads = make();
  ads->showInterstitial();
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
  EXPECT_TRUE(ads->bannerShown());
  loop.advanceBy(platform::HouseAdService::kConsentDelayMs);
  EXPECT_EQ(a.required, 1);
}

TEST_F(HouseAdTest, GoingAwayTakesItsNodesAlong) {
  auto ads = make();
  ads->showBanner(BannerPosition::Top);
  ads->showInterstitial();
  ads.reset();
  endEvent();
  EXPECT_EQ(overlay->childCount(), 0u);
  stage.resize(500, 500);  // its resize listener is gone too
}

}  // namespace

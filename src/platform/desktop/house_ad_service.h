#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/node.h"
#include "engine/node_def.h"
#include "engine/stage.h"
#include "platform/ad_service.h"

namespace platform {

// Finds a top-level definition of the art by name (null when the art has none).
using ArtLookup = std::function<const engine::NodeDef*(std::string_view)>;
// The height in screen pixels of the strip the app keeps for the banner, if it shows one now.
using BannerSpace = std::function<std::optional<double>()>;

// The built-in service: it answers the consent query with "consent required" after a short
// delay, and always has its own banner and interstitial ready, drawn from the art as overlay
// nodes above the app's scene (so never part of a saved picture). The banner sits centred at
// the top, whole, at most kMaxBannerHeight pixels high at 1x (times the display's density)
// and never taller than the strip the app keeps for it (setBannerSpace). The
// interstitial covers the screen over a dimmed backdrop, kept a margin away from its edges,
// until one of its buttons is clicked: every button on it closes it.
// Without those nodes in the art it draws nothing but answers the same.
//
// The stage and the overlay node must outlive the service.
class HouseAdService final : public AdService {
 public:
  static constexpr std::int64_t kConsentDelayMs = 300;
  static constexpr std::string_view kBannerNode = "HouseBanner";
  static constexpr std::string_view kInterstitialNode = "HouseInterstitial";
  static constexpr std::string_view kCloseButton = "HouseInterstitialClose";
  // The full-screen node that holds the interstitial over a dimmed backdrop.
  static constexpr std::string_view kCoverNode = "HouseInterstitialCover";
  static constexpr double kMaxBannerHeight = 90;
  // The interstitial's margin: a share of the screen's shorter side, never below the minimum.
  static constexpr double kInterstitialMarginShare = 0.04;
  static constexpr double kMinInterstitialMargin = 12;

  // `density`: screen pixels per pixel at 1x (1 headless).
  HouseAdService(engine::Stage& stage, engine::Node& overlay, ArtLookup art, double density = 1);
  // The window learns its density only once it is open; the banner follows at its next layout.
  void setDensity(double density) { density_ = density > 0 ? density : 1; }
  // The app tells where its banner strip is once it exists; until then the cap alone holds.
  void setBannerSpace(BannerSpace space) { bannerSpace_ = std::move(space); }
  ~HouseAdService() override;
  HouseAdService(const HouseAdService&) = delete;
  HouseAdService& operator=(const HouseAdService&) = delete;

  void queryConsentRequired(std::function<void()> onRequired,
                            std::function<void()> onNotRequired) override;
  void optIn(const std::vector<std::string>&) override {}
  void optOut() override {}
  bool isBannerReady() override { return true; }
  void showBanner(BannerPosition position) override;
  void hideBanner() override;
  // Not while one is on screen: a house ad is shown one at a time.
  bool isInterstitialReady() override { return !interstitialShown(); }
  void showInterstitial() override;

  bool bannerShown() const { return bannerShown_; }
  bool interstitialShown() const { return interstitialShown_; }
  void closeInterstitial();

 private:
  void layout();
  void layoutBanner(engine::Node& banner, double W, double H);
  void layoutInterstitial(engine::Node& cover, double W, double H);

  engine::Stage& stage_;
  engine::Node& overlay_;
  ArtLookup art_;
  BannerSpace bannerSpace_;
  double density_;
  BannerPosition position_ = BannerPosition::Top;
  bool bannerShown_ = false;
  bool interstitialShown_ = false;
};

}  // namespace platform

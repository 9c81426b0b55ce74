#include "platform/house_ad_service.h"

#include <algorithm>
#include <memory>

#include "engine/picture.h"

namespace platform {
namespace {

constexpr std::string_view kBackdropNode = "HouseInterstitialBackdrop";
constexpr engine::HandlerKey kLayoutKey = "HouseAdService.layout";
constexpr engine::HandlerKey kCloseKey = "HouseAdService.close";
constexpr std::uint32_t kBackdropArgb = 0xD8202030;

}  // namespace

HouseAdService::HouseAdService(engine::Stage& stage, engine::Node& overlay, ArtLookup art)
    : stage_(stage), overlay_(overlay), art_(std::move(art)) {
  stage_.resizeListeners().add(kLayoutKey, [this] { layout(); });
}

HouseAdService::~HouseAdService() {
  stage_.resizeListeners().remove(kLayoutKey);
  // The close handler points back here; the nodes must not outlive the service.
  overlay_.removeChild(overlay_.child(kCoverNode));
  overlay_.removeChild(overlay_.child(kBannerNode));
}

void HouseAdService::queryConsentRequired(std::function<void()> onRequired,
                                          std::function<void()>) {
  engine::EventLoop& loop = stage_.loop();
  loop.postAt(loop.nowMs() + kConsentDelayMs, [fn = std::move(onRequired)] {
    if (fn) fn();
  });
}

void HouseAdService::showBanner(BannerPosition position) {
  position_ = position;
  if (bannerShown_) {
    layout();
    return;
  }
  bannerShown_ = true;
  const engine::NodeDef* def = art_ ? art_(kBannerNode) : nullptr;
  if (!def) return;
  std::unique_ptr<engine::Node> node = stage_.instantiate(*def);
  node->setVisible(true);
  engine::Node& banner = overlay_.addChild(std::move(node));
  // An interstitial already up stays on top of everything.
  if (engine::Node* cover = overlay_.child(kCoverNode)) overlay_.swapChildren(&banner, cover);
  layout();
}

void HouseAdService::hideBanner() {
  bannerShown_ = false;
  overlay_.removeChild(overlay_.child(kBannerNode));
}

void HouseAdService::showInterstitial() {
  if (interstitialShown_) return;
  const engine::NodeDef* def = art_ ? art_(kInterstitialNode) : nullptr;
  if (!def) return;  // nothing to show, and nothing that would need closing
  interstitialShown_ = true;

  auto cover = std::make_unique<engine::Node>(std::string(kCoverNode));
  // A backdrop over the whole screen dims the scene and keeps touches from reaching it.
  cover->addChild(std::make_unique<engine::Node>(std::string(kBackdropNode)));
  std::unique_ptr<engine::Node> adNode = stage_.instantiate(*def);
  adNode->setVisible(true);
  engine::Node& ad = cover->addChild(std::move(adNode));

  engine::Node* close = ad.find(kCloseButton);
  if (close && close->isButton()) {
    close->addClickHandler(kCloseKey, [this] { closeInterstitial(); });
  } else {
    // Art without a close button must not trap the user: any tap closes the ad.
    cover->setButton(true);
    cover->addClickHandler(kCloseKey, [this] { closeInterstitial(); });
  }
  overlay_.addChild(std::move(cover));
  layout();
}

void HouseAdService::closeInterstitial() {
  if (!interstitialShown_) return;
  interstitialShown_ = false;
  // Safe from the close button's own click: a dropped node lives until the event ends.
  overlay_.removeChild(overlay_.child(kCoverNode));
}

void HouseAdService::layout() {
  const double W = stage_.width(), H = stage_.height();
  if (W <= 0 || H <= 0) return;

  if (engine::Node* banner = overlay_.child(kBannerNode)) {
    engine::Rect c = banner->contentBounds();
    if (!c.empty()) {
      double sx = W / c.w;
      double sy = std::min(sx, kMaxBannerHeightShare * H / c.h);
      banner->setScaleX(sx);
      banner->setScaleY(sy);
      banner->setX(-c.x * sx);
      banner->setY(position_ == BannerPosition::Top ? -c.y * sy : H - c.bottom() * sy);
    }
  }

  if (engine::Node* cover = overlay_.child(kCoverNode)) {
    // Drawn at the screen's size rather than stretched, so it rasterizes and hit-tests as is.
    if (engine::Node* backdrop = cover->child(kBackdropNode))
      backdrop->setPicture(std::make_shared<engine::RectPicture>(engine::Rect{0, 0, W, H}, kBackdropArgb));
    if (engine::Node* ad = cover->child(kInterstitialNode)) {
      engine::Rect c = ad->contentBounds();
      if (!c.empty()) {
        double s = std::min(W / c.w, H / c.h);
        ad->setScale(s);
        ad->setPosition((W - c.w * s) / 2 - c.x * s, (H - c.h * s) / 2 - c.y * s);
      }
    }
  }
}

}  // namespace platform

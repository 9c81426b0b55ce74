#include "platform/desktop/house_ad_service.h"

#include <algorithm>
#include <memory>

#include "engine/picture.h"

namespace platform {
namespace {

constexpr std::string_view kBackdropNode = "HouseInterstitialBackdrop";
constexpr engine::HandlerKey kLayoutKey = "HouseAdService.layout";
constexpr engine::HandlerKey kCloseKey = "HouseAdService.close";
constexpr std::uint32_t kBackdropArgb = 0xD8202030;

// Placement changes redraw the screen, so only real ones are made: the layout runs after
// every event.
void place(engine::Node& n, double x, double y, double s) {
  if (n.x() != x || n.y() != y) n.setPosition(x, y);
  if (n.scaleX() != s || n.scaleY() != s) n.setScale(s);
}

// Every button under `n` (itself included).
void forEachButton(engine::Node& n, const std::function<void(engine::Node&)>& fn) {
  if (n.isButton()) fn(n);
  for (std::size_t i = 0; i < n.childCount(); ++i) forEachButton(*n.childAt(i), fn);
}

}  // namespace

HouseAdService::HouseAdService(engine::Stage& stage, engine::Node& overlay, ArtLookup art,
                               double density)
    : stage_(stage), overlay_(overlay), art_(std::move(art)), density_(density > 0 ? density : 1) {
  stage_.resizeListeners().add(kLayoutKey, [this] { layout(); });
  // The editor sizes the banner strip on a timer as well as on resizes.
  stage_.loop().endOfEvent().add(kLayoutKey, [this] { layout(); });
}

HouseAdService::~HouseAdService() {
  stage_.resizeListeners().remove(kLayoutKey);
  stage_.loop().endOfEvent().remove(kLayoutKey);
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

  // The close button and the big button alike: an ad's button that did nothing would be a trap.
  bool anyButton = false;
  forEachButton(ad, [&](engine::Node& b) {
    b.addClickHandler(kCloseKey, [this] { closeInterstitial(); });
    anyButton = true;
  });
  if (!anyButton) {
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
  if (engine::Node* banner = overlay_.child(kBannerNode)) layoutBanner(*banner, W, H);
  if (engine::Node* cover = overlay_.child(kCoverNode)) layoutInterstitial(*cover, W, H);
}

void HouseAdService::layoutBanner(engine::Node& banner, double W, double H) {
  engine::Rect c = banner.contentBounds();
  if (c.empty()) return;
  double maxH = kMaxBannerHeight * density_;
  if (std::optional<double> space = bannerSpace_ ? bannerSpace_() : std::nullopt)
    maxH = std::min(maxH, *space);
  // One scale for both axes, so the picture is neither cut nor stretched.
  double s = std::min(W / c.w, maxH / c.h);
  double y = position_ == BannerPosition::Top ? -c.y * s : H - c.bottom() * s;
  place(banner, (W - c.w * s) / 2 - c.x * s, y, s);
}

void HouseAdService::layoutInterstitial(engine::Node& cover, double W, double H) {
  // Drawn at the screen's size rather than stretched, so it rasterizes and hit-tests as is.
  if (engine::Node* backdrop = cover.child(kBackdropNode)) {
    auto* pic = dynamic_cast<const engine::RectPicture*>(backdrop->picture().get());
    if (!pic || pic->bounds() != engine::Rect{0, 0, W, H})
      backdrop->setPicture(std::make_shared<engine::RectPicture>(engine::Rect{0, 0, W, H}, kBackdropArgb));
  }
  engine::Node* ad = cover.child(kInterstitialNode);
  if (!ad) return;
  engine::Rect c = ad->contentBounds();
  if (c.empty()) return;
  const double m = std::max(kMinInterstitialMargin, kInterstitialMarginShare * std::min(W, H));
  double s = std::max(0.0, std::min((W - 2 * m) / c.w, (H - 2 * m) / c.h));
  place(*ad, (W - c.w * s) / 2 - c.x * s, (H - c.h * s) / 2 - c.y * s, s);
}

}  // namespace platform

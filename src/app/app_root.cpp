#include "app/app_root.h"

namespace app {

AppRoot::AppRoot(engine::Stage& stage, const engine::NodeDef& appRootDef, Services services)
    : stage_(stage), services_(services) {
  auto& reg = stage_.behaviours();
  auto bind = [this](engine::Node& n) {
    node_ = &n;
    if (!doll_) doll_.emplace(n);
  };
  reg.onPage(kNodeName, 1, [this, bind](engine::Node& n) {
    bind(n);
    startScreenSetup();
  });
  reg.onPage(kNodeName, 2, [this, bind](engine::Node& n) {
    bind(n);
    editorScreenSetup();
  });
  ownedNode_ = stage_.instantiate(appRootDef);
  node_ = ownedNode_.get();
  stage_.root().addChild(std::move(ownedNode_));
}

AppRoot::~AppRoot() = default;

void AppRoot::hookClick(std::string_view button, std::string_view handler,
                        void (AppRoot::*fn)()) {
  if (engine::Node* b = find(button)) b->addClickHandler(handler, [this, fn] { (this->*fn)(); });
}

void AppRoot::setShown(std::string_view name, bool shown) {
  if (engine::Node* n = find(name)) n->setVisible(shown);
}

std::string AppRoot::websiteUrl() const { return services_.browser.siteUrl(); }
std::string AppRoot::privacyPolicyUrl() const { return services_.browser.siteUrl() + "privacy-policy-apps/"; }

// --- screen flow ---

void AppRoot::startScreenSetup() {
  // Step 1: the root stays on page 1; nothing advances it by itself.
  setShown("GDPR_Menu", false);
  stage_.setScaleMode(engine::ScaleMode::NoScale);
  stage_.setAlign(engine::StageAlign::TopLeft);
  stage_.resizeListeners().add("resizeListener1", [this] { resizeListener1(); });
  resizeListener1();
  hookClick("Linkbutton2", "Linkbutton2Click", &AppRoot::Linkbutton2Click);
  hookClick("privacyPolicyInGame_Btn", "PrivacyPolicy_fnc", &AppRoot::PrivacyPolicy_fnc);
  store_ = services_.stores.open("PelloraGDPR");
  saveDataObject = store_.get();
  checkSavedConsent();
  hookClick("Firstbutton", "FirstbuttonClick", &AppRoot::FirstbuttonClick);
  hookClick("optIn_Btn", "onGDPROptInClicked", &AppRoot::onGDPROptInClicked);
  hookClick("optOut_Btn", "onGDPROptOutClicked", &AppRoot::onGDPROptOutClicked);
  hookClick("privacyPolicy_Btn", "GDPRPrivacyPolicy_fnc", &AppRoot::GDPRPrivacyPolicy_fnc);

  cdDecBanner = 1;
  tsBanner = 2;
  cdsBanner = static_cast<int>(*tsBanner);
  BannerAdTimer = std::make_unique<engine::Timer>(stage_.loop(),
                                                  static_cast<std::int64_t>(*cdDecBanner * 1000));
  cdDec = 1;
  ts = 2;
  cds = static_cast<int>(*ts);
  adTimer = std::make_unique<engine::Timer>(stage_.loop(), static_cast<std::int64_t>(*cdDec * 200));
}

void AppRoot::switchToEditor() {
  // Only a retry armed before an earlier successful press can ask again; the editor set-up
  // must not run twice over a doll the user has already changed.
  if (editorShown_) return;
  editorShown_ = true;
  node_->gotoPage(2);
}

void AppRoot::FirstbuttonClick() {
  std::optional<double> picked = saveDataObject ? saveDataObject->getNumber("consentPicked")
                                                : std::nullopt;
  if (picked && *picked == 0)
    switchToEditor();
  else
    ShowInterstitial();
  stage_.resizeListeners().remove("resizeListener1");
}

void AppRoot::Linkbutton2Click() { services_.browser.open(websiteUrl()); }

void AppRoot::editorScreenSetup() {
  setShown("areyousurebox", false);
  setShown("dialogBox", false);
  setShown("checkMark", false);
  setShown("checkMarklandscape", false);
  setShown("Savepicbuttonfalse", false);
  setShown("Savepicbuttonlandscapefalse", false);
  setShown("Panels2color", false);
  doll_->setShown("Watermark", false);
  stage_.setBackgroundColor(0x71C0EA);
  doll_->setTint("Eyebrow", doll::kEyebrowDefaultTint);
  doll_->setVariant("Bodyextra1", 2);
  zoomstate = 1;
  stage_.setScaleMode(engine::ScaleMode::NoScale);
  stage_.setAlign(engine::StageAlign::TopLeft);
  stage_.resizeListeners().add("resizeListener", [this] { resizeListener(); });
  Resizetimer = std::make_unique<engine::Timer>(stage_.loop(), 200);
  callresizetimer();
  hookClick("zoombuttonlandscape", "zoombuttonClick", &AppRoot::zoombuttonClick);
  hookClick("zoombutton", "zoombuttonClick", &AppRoot::zoombuttonClick);
  areyousure = 5;
  shownomore1 = 1;
  shownomore2 = 1;
  shownomore3 = 1;
  hookClick("areyousureboxno", "areyousureboxnoClick", &AppRoot::areyousureboxnoClick);
  hookClick("areyousureboxyes", "areyousureboxyesClick", &AppRoot::areyousureboxyesClick);
  hookClick("dontshowagain", "dontshowagainClick", &AppRoot::dontshowagainClick);
  hookClick("Clearbutton", "ClearbuttonClick", &AppRoot::ClearbuttonClick);
  hookClick("Clearbuttonlandscape", "ClearbuttonClick", &AppRoot::ClearbuttonClick);
  hookClick("Randomitembutton", "RandomitembuttonClick", &AppRoot::RandomitembuttonClick);
  hookClick("Randomitembuttonlandscape", "RandomitembuttonClick", &AppRoot::RandomitembuttonClick);
  hookClick("Randomcolorbutton", "RandomcolorbuttonClick", &AppRoot::RandomcolorbuttonClick);
  hookClick("Randomcolorbuttonlandscape", "RandomcolorbuttonClick",
            &AppRoot::RandomcolorbuttonClick);
  // The hidden colour pickers are created here last, once colouring exists.
}

// Behaviour of these controls arrives with the zoom, whole-doll and confirmation features.
void AppRoot::zoombuttonClick() {}
void AppRoot::areyousureboxnoClick() {}
void AppRoot::areyousureboxyesClick() {}
void AppRoot::dontshowagainClick() {}
void AppRoot::ClearbuttonClick() {}
void AppRoot::RandomitembuttonClick() {}
void AppRoot::RandomcolorbuttonClick() {}

}  // namespace app

#include "app/screens/screens.h"

#include "export/save_buttons.h"

namespace app {

Screens::Screens(AppContext& ctx, ConsentAndAds& consent, Layout& layout,
                 color::HiddenPickers& hiddenPickers)
    : ctx_(ctx), consent_(consent), layout_(layout), hiddenPickers_(hiddenPickers) {
  auto& reg = ctx_.behaviours();
  reg.onPage(AppContext::kRootName, 1, [this](engine::Node&) { startScreenSetup(); });
  reg.onPage(AppContext::kRootName, 2, [this](engine::Node&) { editorScreenSetup(); });
  ctx_.onClick("Linkbutton2", "Linkbutton2Click",
               [this](const engine::PointerEvent&) { Linkbutton2Click(); });
  ctx_.onClick("Firstbutton", "FirstbuttonClick",
               [this](const engine::PointerEvent&) { FirstbuttonClick(); });
}

void Screens::startScreenSetup() {
  // The root stays on page 1; nothing advances it by itself. The start screen's buttons got
  // their handlers as they were created.
  consent_.HideGDPRMenu();
  ctx_.stage().setScaleMode(engine::ScaleMode::NoScale);
  ctx_.stage().setAlign(engine::StageAlign::TopLeft);
  layout_.followResizesOnStartScreen();
  layout_.resizeListener1();
  consent_.openConsentStore();
  consent_.checkSavedConsent();
  consent_.createRetryTimers();
}

void Screens::FirstbuttonClick() {
  std::optional<double> picked = consent_.consentPicked();
  if (consent_.editorWithoutAds() || (picked && *picked == 0))
    ctx_.switchToEditor();
  else
    consent_.ShowInterstitial();
  consent_.startPressed();
  layout_.stopFollowingResizesOnStartScreen();
}

void Screens::Linkbutton2Click() {
  ctx_.services().browser.open(ctx_.services().browser.siteUrl());
}

void Screens::editorScreenSetup() {
  AppState& s = ctx_.state();
  consent_.editorEntered();
  ctx_.setShown("areyousurebox", false);
  ctx_.setShown("dialogBox", false);
  ctx_.setShown("checkMark", false);
  ctx_.setShown("checkMarklandscape", false);
  saving::showSaveButtons(ctx_, true);
  ctx_.setShown("Panels2color", false);
  // The doll's start state: the watermark shows only while a picture is taken, the eyebrow is
  // drawn white and starts near black, and the first body extra starts on its second look.
  doll::DollModel& doll = ctx_.doll();
  doll.setShown("Watermark", false);
  ctx_.stage().setBackgroundColor(0x71C0EA);
  doll.setTint("Eyebrow", doll::kEyebrowDefaultTint);
  doll.setVariant("Bodyextra1", 2);
  s.zoomstate = 1;
  ctx_.stage().setScaleMode(engine::ScaleMode::NoScale);
  ctx_.stage().setAlign(engine::StageAlign::TopLeft);
  layout_.followResizesOnEditor();
  s.Resizetimer = std::make_unique<engine::Timer>(ctx_.stage().loop(), 200);
  layout_.callresizetimer();
  layout_.raiseCurtain(0x71C0EA);
  s.areyousure = 5;
  s.shownomore1 = 1;
  s.shownomore2 = 1;
  s.shownomore3 = 1;
  // Last: the pickers behind every random colour.
  hiddenPickers_.create();
}

}  // namespace app

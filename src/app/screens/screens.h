#pragma once

#include "app/consent/consent_and_ads.h"
#include "app/layout/layout.h"
#include "color/hidden_pickers.h"
#include "context/app_context.h"

namespace app {

// The two screens of the root and the one-way switch between them: the start screen's and
// the editor screen's set-up routines, the start button and the website link.
// Fields it sets in AppState at editor set-up: zoomstate, areyousure, shownomore1 to 3.
class Screens {
 public:
  Screens(AppContext& ctx, ConsentAndAds& consent, Layout& layout,
          color::HiddenPickers& hiddenPickers);

  void startScreenSetup();
  void editorScreenSetup();
  void FirstbuttonClick();
  void Linkbutton2Click();

 private:
  AppContext& ctx_;
  ConsentAndAds& consent_;
  Layout& layout_;
  color::HiddenPickers& hiddenPickers_;
};

}  // namespace app

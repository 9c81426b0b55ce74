#pragma once

#include <memory>
#include <optional>

#include "engine/event_loop.h"
#include "platform/key_value_store.h"

namespace app {

// The app-wide fields, shared by the feature units. Plain data: each unit documents which
// fields it sets. Unset numbers read as null in scripts until their set-up routine runs.
struct AppState {
  // Consent and ads.
  platform::KeyValueStore* saveDataObject = nullptr;
  bool startAds = false;
  bool isBannerShown = false;
  bool GDPRRequired = false;
  std::optional<double> cdDecBanner, tsBanner;
  std::optional<int> cdsBanner;
  std::unique_ptr<engine::Timer> BannerAdTimer;
  std::optional<double> cdDec, ts;
  std::optional<int> cds;
  std::unique_ptr<engine::Timer> adTimer;

  // Editor screen.
  std::optional<int> zoomstate;
  std::unique_ptr<engine::Timer> Resizetimer;
  std::optional<int> areyousure;
  std::optional<int> shownomore1, shownomore2, shownomore3;
};

}  // namespace app

#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/event_loop.h"
#include "platform/key_value_store.h"
#include "zelwick/utils/qel_colorpicker.h"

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
  // Per item category 1 to 5: locked against Random items and Random colours (for the run).
  std::array<bool, 5> categoryLocks{};

  // The 38 hidden random-colour pickers, in creation order (color/HiddenPickers makes them as
  // the editor's last set-up step). Every random colour goes through one of them:
  // hiddenPicker("Mouthcolors")->SetRandomColor(draw) tints Mouth2 before it returns.
  std::vector<std::unique_ptr<zelwick::utils::QelColorpicker>> hiddenPickers;
  // The hidden picker of that name, or null (also before the editor starts).
  zelwick::utils::QelColorpicker* hiddenPicker(std::string_view name) const {
    for (const auto& p : hiddenPickers)
      if (p->picker().name() == name) return p.get();
    return nullptr;
  }
};

}  // namespace app

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/services.h"
#include "doll/doll.h"
#include "engine/event_loop.h"
#include "engine/node.h"
#include "engine/stage.h"

namespace app {

// The app's root object: two pages (1 start screen, 2 editor screen) and every app-wide field.
// Behaviour is attached to the scene by node name, so the routines below run when the art's
// nodes are created or enter a page.
class AppRoot {
 public:
  static constexpr std::string_view kNodeName = "AppRoot";
  static constexpr double kWideRatio = 1.441441441441441;

  AppRoot(engine::Stage& stage, const engine::NodeDef& appRootDef, Services services);
  ~AppRoot();
  AppRoot(const AppRoot&) = delete;
  AppRoot& operator=(const AppRoot&) = delete;

  engine::Node& node() { return *node_; }
  engine::Stage& stage() { return stage_; }
  doll::Doll& doll() { return *doll_; }

  // A field by its name as JSON text (null for unset), or nothing for an unknown name.
  std::optional<std::string> fieldJson(std::string_view name) const;

  // --- fields ---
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
  std::optional<int> zoomstate;
  std::unique_ptr<engine::Timer> Resizetimer;
  std::optional<int> areyousure;
  std::optional<int> shownomore1, shownomore2, shownomore3;

  // --- screen flow ---
  void startScreenSetup();
  void editorScreenSetup();
  void switchToEditor();
  void FirstbuttonClick();
  void Linkbutton2Click();

  // --- consent and ads ---
  void checkSavedConsent();
  void ConsentNeeded();
  void ConsentNotNeeded();
  void ShowGDPRMenu();
  void HideGDPRMenu();
  void PrivacyPolicy_fnc();
  void onGDPROptInClicked();
  void onGDPROptOutClicked();
  void GDPRPrivacyPolicy_fnc();
  void callBanner_fnc();
  void BannerAdTick();
  void ShowInterstitial();
  void adTick();

  // --- layout ---
  void resizeListener1();
  void resizeListener();
  void callresizetimer();
  bool isWide() const;

  // --- editor controls whose behaviour comes with later features ---
  void zoombuttonClick();
  void areyousureboxnoClick();
  void areyousureboxyesClick();
  void dontshowagainClick();
  void ClearbuttonClick();
  void RandomitembuttonClick();
  void RandomcolorbuttonClick();

  std::string websiteUrl() const;
  std::string privacyPolicyUrl() const;

 private:
  engine::Node* find(std::string_view name) { return node_->find(name); }
  engine::Node* editorChild(std::string_view name) { return node_->child(name); }
  void hookClick(std::string_view button, std::string_view handler, void (AppRoot::*fn)());
  void setShown(std::string_view name, bool shown);
  struct EditorNodes;
  EditorNodes editorNodes();
  void showNarrowBars(bool narrow);
  void placeDollBetween(EditorNodes& n, double w, double h);
  void portraitLayout(int w, int h);
  void wideLayout(int w, int h);
  void middleLayout(int w, int h);

  engine::Stage& stage_;
  Services services_;
  std::unique_ptr<engine::Node> ownedNode_;
  engine::Node* node_ = nullptr;
  std::optional<doll::Doll> doll_;
  std::unique_ptr<platform::KeyValueStore> store_;
  bool editorShown_ = false;
};

}  // namespace app

#pragma once

#include <functional>
#include <memory>
#include <span>

#include "app/consent/consent_and_ads.h"
#include "app/custom_color/custom_color_box.h"
#include "app/gallery/gallery.h"
#include "app/history/undo_redo.h"
#include "app/keys/keyboard.h"
#include "app/last_doll/last_doll.h"
#include "app/layout/layout.h"
#include "app/locks/category_locks.h"
#include "app/mouse/mouse.h"
#include "app/screens/screens.h"
#include "app/taps/closing_taps.h"
#include "app/whole_doll/whole_doll_actions.h"
#include "app/zoom/zoom.h"
#include "color/color_panel.h"
#include "color/hidden_pickers.h"
#include "context/app_context.h"
#include "export/export_box.h"
#include "export/save_picture.h"
#include "items/item_selection.h"
#include "record/doll_exchange.h"

namespace app {

// The app's root object: it owns the shared state and the feature units, and creates the
// root node from the art. The units attach their behaviour by node name before the node is
// created, so every node, however late a page change creates it, finds its handlers.
class AppRoot {
 public:
  static constexpr std::string_view kNodeName = AppContext::kRootName;

  // What the units need of the art, checked before the scene is made from it.
  using ArtCheck = std::function<void(std::span<const engine::NodeRequirement>)>;

  // `check` gets the required nodes and every button the units hooked; it throws to refuse.
  AppRoot(engine::Stage& stage, const engine::NodeDef& appRootDef, Services services,
          const ArtCheck& check = {});
  ~AppRoot();
  AppRoot(const AppRoot&) = delete;
  AppRoot& operator=(const AppRoot&) = delete;

  engine::Node& node() { return *ctx_.root(); }
  AppContext& context() { return ctx_; }
  const AppState& state() const { return ctx_.state(); }
  ConsentAndAds& consent() { return consent_; }
  color::ColorPanel& colorPanel() { return colorPanel_; }
  const color::ColorPanel& colorPanel() const { return colorPanel_; }
  saving::SavePicture& savePicture() { return savePicture_; }
  const saving::SavePicture& savePicture() const { return savePicture_; }
  saving::ExportBox& exportBox() { return exportBox_; }
  CustomColorBox& customColorBox() { return customColorBox_; }
  const CustomColorBox& customColorBox() const { return customColorBox_; }
  UndoRedo& undoRedo() { return undoRedo_; }
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  DollExchange& dollExchange() { return dollExchange_; }
  const LastDoll& lastDoll() const { return lastDoll_; }
  Gallery& gallery() { return gallery_; }
  const Gallery& gallery() const { return gallery_; }
  Layout& layout() { return layout_; }
  const CategoryLocks& locks() const { return locks_; }

 private:
  AppContext ctx_;
  ConsentAndAds consent_;
  Layout layout_;
  color::HiddenPickers hiddenPickers_;
  Screens screens_;
  color::ColorPanel colorPanel_;
  items::ItemSelection items_;
  saving::SavePicture savePicture_;
  saving::ExportBox exportBox_;
  CustomColorBox customColorBox_;
  Zoom zoom_;
  WholeDollActions wholeDoll_;
  CategoryLocks locks_;
  ClosingTaps closingTaps_;
  UndoRedo undoRedo_;
  Keyboard keyboard_;
  Mouse mouse_;
  LastDoll lastDoll_;  // ahead of the exchange: it sees the start doll before an opened one
  DollExchange dollExchange_;
  Gallery gallery_;
};

}  // namespace app

/*
 * Builds the app's units on one shared context, links them through callbacks, and finally puts the
 * node tree on the stage. A unit that needs another throughout is handed it in the constructor;
 * looser links are lambdas set in the body. Those lambdas capture this, so the object must outlive
 * every call made through them.
 */
#include "app/app_root.h"

#include <vector>

#include "app/required_nodes.h"

namespace app {

// Members are constructed in the order the class declares them, whatever this list says, so a unit
// whose constructor uses another must be declared after it.
AppRoot::AppRoot(engine::Stage& stage, const engine::NodeDef& appRootDef, Services services,
                 const ArtCheck& check)
    : ctx_(stage, services),
      consent_(ctx_),
      layout_(ctx_),
      hiddenPickers_(ctx_),
      screens_(ctx_, consent_, layout_, hiddenPickers_),
      colorPanel_(ctx_),
      items_(ctx_),
      savePicture_(ctx_),
      exportBox_(ctx_, savePicture_),
      customColorBox_(ctx_, colorPanel_),
      zoom_(ctx_),
      wholeDoll_(ctx_),
      locks_(ctx_),
      closingTaps_(ctx_),
      undoRedo_(ctx_),
      keyboard_(ctx_),
      mouse_(ctx_),
      lastDoll_(ctx_),
      dollExchange_(ctx_),
      gallery_(ctx_, lastDoll_) {
  // An empty check skips this. It runs once the units exist, so buttons hooked by then are
  // required too, and before instantiation, so a throw leaves the tree unbuilt.
  if (check) {
    std::vector<engine::NodeRequirement> needs(requiredNodes().begin(), requiredNodes().end());
    for (const std::string& b : stage.behaviours().hookedButtons()) needs.push_back({b, true});
    check(needs);
  }
  // An opened or pasted doll is one step that undo takes back.
  dollExchange_.setApply([this](const doll::DollSnapshot& snap) { undoRedo_.applyAsStep(snap); });
  keyboard_.setClipboardControl(
      {[this] { dollExchange_.copyCode(); }, [this] { dollExchange_.pasteClipboard(); }});
  gallery_.setApply([this](const doll::DollSnapshot& snap) { undoRedo_.applyAsStep(snap); });
  gallery_.setOpenFile([this](const std::string& file) { dollExchange_.open(file); });
  keyboard_.setGalleryControl({[this] { gallery_.open(); }, [this] { return gallery_.isOpen(); },
                               [this] { gallery_.escape(); },
                               [this](int by) { gallery_.flip(by); }});
  keyboard_.setZoomedSaveNote([this] { savePicture_.refuseWhileZoomed(); });
  keyboard_.setExportBox([this] { exportBox_.open(); });
  keyboard_.setFocusedInput({[this](const std::string& focus, const KeyCombo& c) {
                               return customColorBox_.key(focus, c);
                             },
                             [this](const std::string& focus, std::string_view text) {
                               return customColorBox_.type(focus, text);
                             }});
  // Registered before the units' page routines run: creation routines come first.
  stage.behaviours().onCreate(kNodeName, [this](engine::Node& n) { ctx_.bindRoot(n); });
  // Stays last: the callbacks and the root's creation routine must be in place before nodes are
  // made.
  stage.root().addChild(stage.instantiate(appRootDef));
}

AppRoot::~AppRoot() = default;

}  // namespace app

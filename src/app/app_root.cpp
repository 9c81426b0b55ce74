#include "app/app_root.h"

namespace app {

AppRoot::AppRoot(engine::Stage& stage, const engine::NodeDef& appRootDef, Services services)
    : ctx_(stage, services), consent_(ctx_), layout_(ctx_),
      hiddenPickers_(ctx_),
      screens_(ctx_, consent_, layout_, hiddenPickers_),
      colorPanel_(ctx_), items_(ctx_), savePicture_(ctx_) {
  // Registered before the units' page routines run: creation routines come first.
  stage.behaviours().onCreate(kNodeName, [this](engine::Node& n) { ctx_.bindRoot(n); });
  stage.root().addChild(stage.instantiate(appRootDef));
}

AppRoot::~AppRoot() = default;

}  // namespace app

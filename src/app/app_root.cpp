#include "app/app_root.h"

namespace app {
namespace {

// Random colours asks each hidden picker by name for a random swatch. The hidden pickers are
// not built yet: until they are, no picker answers.
doll::RandomColorFromPicker hiddenPickerLookup(AppContext&) {
  return [](std::string_view) {};
}

}  // namespace

AppRoot::AppRoot(engine::Stage& stage, const engine::NodeDef& appRootDef, Services services)
    : ctx_(stage, services), consent_(ctx_), layout_(ctx_), screens_(ctx_, consent_, layout_),
      zoom_(ctx_),
      wholeDoll_(ctx_.behaviours(), [this] { return ctx_.root(); },
                 {ctx_.state().areyousure, ctx_.state().shownomore1, ctx_.state().shownomore2,
                  ctx_.state().shownomore3},
                 [this] { return ctx_.services().random.next(); }, hiddenPickerLookup(ctx_)) {
  // Registered before the units' page routines run: creation routines come first.
  stage.behaviours().onCreate(kNodeName, [this](engine::Node& n) { ctx_.bindRoot(n); });
  stage.root().addChild(stage.instantiate(appRootDef));
}

AppRoot::~AppRoot() = default;

}  // namespace app

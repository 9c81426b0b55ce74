/*
 * Runs the units' steps at the end of each event and builds the doll model from the scene when it
 * is first needed. The constructor registers one handler with the stage's loop, which walks the
 * steps in `AfterEvent` order, and the destructor takes it out. The other methods look up or
 * switch what lies under the root.
 */
#include "context/app_context.h"

#include "context/layout_metrics.h"
#include "doll/doll_snapshot.h"

namespace app {
namespace {

// One key per context, so that two apps may share a loop.
engine::HandlerKey afterEventKey(const AppContext* ctx) {
  return engine::HandlerKey::of("app.AppContext.afterEvent", ctx);
}

}  // namespace

AppContext::AppContext(engine::Stage& stage, Services services)
    : stage_(stage), services_(services), note_(std::make_unique<ScreenNote>(*this)) {
  stage_.loop().endOfEvent().add(afterEventKey(this), [this] { runAfterEvent(); });
}

// The handler holds a bare `this`, so it must leave the loop before the context goes.
AppContext::~AppContext() { stage_.loop().endOfEvent().remove(afterEventKey(this)); }

void AppContext::runAfterEvent() {
  for (const auto& step : afterEvent_)
    if (step) step();
}

bool AppContext::isWide() const { return stage_.width() > metrics::kWideRatio * stage_.height(); }

void AppContext::takeUpDollFromScene() const {
  // Returning with `sceneDoll_` still empty makes the next `doll()` call try again.
  if (!root_->child("Character") && !root_->child("Background")) return;
  sceneDoll_.emplace(*root_);
  doll_ = doll::DollModel(doll::factsOf(*sceneDoll_));
  // Must come after the assignment above, which leaves the model without a view.
  doll_.setView(&*sceneDoll_);
}

engine::Node* AppContext::openBox() const {
  // The gallery lies over everything; its question over the rest of it.
  if (engine::Node* gallery = child("Gallery"); gallery && gallery->visible()) {
    engine::Node* ask = gallery->child("Gallerytrashask");
    return ask && ask->visible() ? ask : gallery;
  }
  const engine::Node* boxes = child("Settingboxes");
  if (!boxes || !boxes->visible()) return nullptr;
  // Later children are drawn on top, so the search starts at the last one.
  for (std::size_t i = boxes->childCount(); i-- > 0;) {
    engine::Node* box = boxes->childAt(i);
    if (box->visible() && (box->name() == "areyousurebox" || box->name() == "dialogBox" ||
                           box->name() == "exportBox" || box->name() == "customColorBox"))
      return box;
  }
  return nullptr;
}

void AppContext::switchToEditor() {
  if (editorShown_ || !root_) return;
  // Set before the page change, so a second call made while the page is being entered returns at
  // once.
  editorShown_ = true;
  root_->gotoPage(2);
}

bool AppContext::setRandomColor(std::string_view hiddenPicker) {
  zelwick::utils::QelColorpicker* p = state_.hiddenPicker(hiddenPicker);
  if (!p) return false;
  p->SetRandomColor([this] { return services_.random.next(); });
  return true;
}

}  // namespace app

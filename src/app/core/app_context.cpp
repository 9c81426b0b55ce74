/*
 * Answers what shape the stage has and which box is open, and makes the change to the editor page
 * and a hidden picker's random colour.
 */
#include "app/core/app_context.h"

#include "app/core/layout_metrics.h"

namespace app {

bool AppContext::isWide() const { return stage_.width() > metrics::kWideRatio * stage_.height(); }

engine::Node* AppContext::openBox() const {
  const engine::Node* boxes = child("Settingboxes");
  if (!boxes || !boxes->visible()) return nullptr;
  // Runs from the last child down, so of two visible boxes the later one is returned.
  for (std::size_t i = boxes->childCount(); i-- > 0;) {
    engine::Node* box = boxes->childAt(i);
    if (box->visible() && (box->name() == "areyousurebox" || box->name() == "dialogBox"))
      return box;
  }
  return nullptr;
}

void AppContext::switchToEditor() {
  if (editorShown_ || !root_) return;
  // Set before the page change, so a call made from within gotoPage returns at once.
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

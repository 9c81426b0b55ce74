#include "app/core/app_context.h"

#include "app/core/layout_constants.h"

namespace app {

bool AppContext::isWide() const {
  return stage_.width() > layout::kWideRatio * stage_.height();
}

void AppContext::switchToEditor() {
  if (editorShown_ || !root_) return;
  editorShown_ = true;
  root_->gotoPage(2);
}

}  // namespace app

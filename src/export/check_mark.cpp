/*
 * Steps a node through its pages on display ticks; the node is looked up by name each time, so one
 * that is gone ends the run.
 */
#include "export/check_mark.h"

namespace saving {

CheckMark::CheckMark(app::AppContext& ctx, std::string_view nodeName)
    : ctx_(ctx), name_(nodeName), ticker_(ctx.stage().loop()) {
  ticker_.ticks().add("checkMarkTick", [this] { tick(); });
}

void CheckMark::play() {
  engine::Node* mark = ctx_.find(name_);
  if (!mark) return;
  if (ticker_.running() && mark->page() >= kHideAt) {
    ticker_.stop();
    mark->gotoPage(1);
  }
  mark->setVisible(true);
  ticker_.start();
}

void CheckMark::tick() {
  engine::Node* mark = ctx_.find(name_);
  if (!mark) {
    ticker_.stop();
    return;
  }
  // With 15 pages, 13 hides the mark, 14 and 15 pass unseen, and 1 stops the ticker.
  const int next = mark->page() >= mark->pageCount() ? 1 : mark->page() + 1;
  mark->gotoPage(next);
  if (next == kHideAt) mark->setVisible(false);
  if (next == 1) ticker_.stop();
}

}  // namespace saving

#include "app/last_doll/last_doll.h"

#include "doll/snapshot_check.h"
#include "record/doll_record.h"

namespace app {

LastDoll::LastDoll(AppContext& ctx) : ctx_(ctx) {
  // After the editor's own set-up and before an opened doll replaces the start doll (the
  // exchange registers later): what a plain start shows.
  ctx_.behaviours().onPage(AppContext::kRootName, 2, [this](engine::Node&) {
    startRecord_ = recordJson(ctx_.doll().state());
  });
  ctx_.afterEvent(AfterEvent::Keep, [this] { afterEvent(); });
}

LastDoll::~LastDoll() { ctx_.afterEvent(AfterEvent::Keep, {}); }

// The doll the editor begins with (the start doll or an opened one) is no step: a run that
// changes nothing leaves the last run's doll kept.
void LastDoll::afterEvent() {
  if (!ctx_.editorShown() || !ctx_.root()) return;
  const doll::DollModel& d = ctx_.doll();
  if (begun_ && d.revision() == seen_) return;
  seen_ = d.revision();
  std::string record = recordJson(d.state());
  if (!begun_) {
    begun_ = true;
    keptRecord_ = std::move(record);
    return;
  }
  if (record == keptRecord_) return;
  keptRecord_ = record;
  ctx_.services().kept.keep(std::move(record));
}

std::optional<doll::DollSnapshot> LastDoll::lastRun() const {
  const std::optional<std::string>& text = ctx_.services().kept.lastRun();
  const engine::Node* root = ctx_.root();
  if (!text || startRecord_.empty() || !root || !root->def()) return std::nullopt;
  DollRead read = readRecordJson(*text, doll::variantCounts(*root->def()));
  if (!read.doll || recordJson(*read.doll) == startRecord_) return std::nullopt;
  return read.doll;
}

}  // namespace app

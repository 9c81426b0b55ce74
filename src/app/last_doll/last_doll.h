#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "context/app_context.h"
#include "doll/doll_snapshot.h"

namespace app {

// The last doll is kept: after every event that made a step on the editor, the doll's record
// goes to the platform's kept doll (written off the loop, steps close together once), so a
// close, a crash or a kill keeps the last step. A plain start still shows the start doll;
// the last run's doll waits to be brought back (the gallery's `Gallerylast`).
class LastDoll {
 public:
  explicit LastDoll(AppContext& ctx);
  ~LastDoll();
  LastDoll(const LastDoll&) = delete;
  LastDoll& operator=(const LastDoll&) = delete;

  // The doll the last run kept, while it differs from the start doll; nothing before the
  // editor, when none was kept, or when the record does not read.
  std::optional<doll::DollSnapshot> lastRun() const;

 private:
  void afterEvent();

  AppContext& ctx_;
  std::string startRecord_;  // the start doll, as the editor's set-up made it
  std::string keptRecord_;   // the record last handed over (or the doll the editor began with)
  std::uint64_t seen_ = 0;
  bool begun_ = false;
};

}  // namespace app

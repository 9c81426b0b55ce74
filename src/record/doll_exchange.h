#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/app_context.h"
#include "doll/doll_state.h"

namespace app {

// The doll in and out of the app: opening a saved picture, pasting a doll code, the code of
// the doll shown. Before the editor screen is shown, an opened or pasted doll waits and the
// editor opens with it instead of the start doll; on the editor it replaces the doll in place,
// as one step. A refused picture or code changes nothing and writes one debug line, "open
// failed: FILE: REASON" or "paste failed: REASON".
class DollExchange {
 public:
  struct Outcome {
    bool ok = false;
    std::string error;  // why it was refused; empty when ok
  };

  explicit DollExchange(AppContext& ctx);

  Outcome open(const std::string& file);
  Outcome paste(std::string_view code);
  // Ctrl+C: the doll's code onto the clipboard (nothing before the editor). Ctrl+V: the
  // clipboard's text pasted as a code.
  void copyCode();
  Outcome pasteClipboard();
  // The doll shown, as a code; nothing before the editor is shown.
  std::optional<std::string> code() const;
  // The file the doll shown came from, by name only; empty when none was opened (or since the
  // last one, a code was pasted). The window's title names it.
  const std::string& openedName() const { return openedName_; }
  // The doll shown, as the record a saved picture carries.
  std::string record() const;

  // How the doll is put on the editor; by default restored through the doll's operations.
  // The history hooks in here, so that a replaced doll is one step that undo takes back.
  using Apply = std::function<void(const doll::DollSnapshot&)>;
  void setApply(Apply apply) { apply_ = std::move(apply); }

 private:
  std::vector<int> variantCounts() const;
  void take(const doll::DollSnapshot& snap);
  void editorEntered();

  AppContext& ctx_;
  Apply apply_;
  std::optional<doll::DollSnapshot> waiting_;
  std::string openedName_;
};

}  // namespace app

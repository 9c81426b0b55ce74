#include "record/doll_exchange.h"

#include "doll/snapshot_check.h"
#include "record/doll_code.h"
#include "record/doll_record.h"

namespace app {

DollExchange::DollExchange(AppContext& ctx) : ctx_(ctx) {
  // After the editor's own set-up (registered earlier), so the waiting doll replaces the start
  // doll rather than being reset by it.
  ctx_.behaviours().onPage(AppContext::kRootName, 2, [this](engine::Node&) { editorEntered(); });
}

std::vector<int> DollExchange::variantCounts() const {
  const engine::Node* root = ctx_.root();
  return root && root->def() ? doll::variantCounts(*root->def()) : std::vector<int>{};
}

DollExchange::Outcome DollExchange::open(const std::string& file) {
  Outcome o;
  platform::PictureTextRead text = ctx_.services().pictureTexts.read(file, kRecordKeyword);
  if (text.text) {
    DollRead read = readRecordJson(*text.text, variantCounts());
    if (read.doll) {
      take(*read.doll);
      o.ok = true;
      return o;
    }
    o.error = read.error;
  } else {
    o.error = text.error;
  }
  ctx_.services().log.line("open failed: " + file + ": " + o.error);
  return o;
}

DollExchange::Outcome DollExchange::paste(std::string_view code) {
  Outcome o;
  DollRead read = readDollCode(code, variantCounts());
  if (read.doll) {
    take(*read.doll);
    o.ok = true;
    return o;
  }
  o.error = read.error;
  ctx_.services().log.line("paste failed: " + o.error);
  return o;
}

void DollExchange::copyCode() {
  if (auto c = code()) ctx_.services().clipboard.setText(*c);
}

DollExchange::Outcome DollExchange::pasteClipboard() {
  std::optional<std::string> text = ctx_.services().clipboard.text();
  if (!text) {
    Outcome o{false, "the clipboard holds no text"};
    ctx_.services().log.line("paste failed: " + o.error);
    return o;
  }
  return paste(*text);
}

std::optional<std::string> DollExchange::code() const {
  if (!ctx_.editorShown() || !ctx_.root()) return std::nullopt;
  return dollCode(ctx_.doll().state());
}

std::string DollExchange::record() const { return recordJson(ctx_.doll().state()); }

void DollExchange::take(const doll::DollSnapshot& snap) {
  engine::Node* root = ctx_.root();
  if (!ctx_.editorShown() || !root || root->page() != 2) {
    waiting_ = snap;
    return;
  }
  if (apply_) {
    apply_(snap);
  } else {
    ctx_.doll().assign(snap);
  }
}

void DollExchange::editorEntered() {
  if (!waiting_) return;
  ctx_.doll().assign(*waiting_);
  waiting_.reset();
}

}  // namespace app

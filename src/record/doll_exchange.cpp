/*
 * Brings a doll in from a picture file or a pasted code, and gives the shown doll out as a code or
 * a record. open and paste read the whole input into a snapshot first and call take only on
 * success, so a refusal leaves the doll and openedName_ alone. take applies the snapshot at once
 * or parks it in waiting_, which editorEntered empties on entry to page 2 of the root. A refusal
 * sends its full reason to the debug log and a short note to the screen.
 */
#include "record/doll_exchange.h"

#include <filesystem>

#include "doll/snapshot_check.h"
#include "record/doll_code.h"
#include "record/doll_record.h"

namespace app {
namespace {

// What the screen says of a picture that did not open: the reason in a few words, and the
// file's own name (the debug line has the whole path and the full reason).
std::vector<std::string> openNote(const std::string& file, platform::PictureTextRead::Fault f,
                                  bool recordRefused) {
  std::string name = std::filesystem::path(file).filename().string();
  if (name.size() > 40) {
    // Cut between letters, never inside one.
    auto letter = [&](std::size_t i) {
      while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
      return i;
    };
    // A 50-byte ASCII name keeps its bytes 0 to 17 and 32 to 49, so both the start and the
    // extension stay readable.
    name = name.substr(0, letter(18)) + "\u2026" + name.substr(letter(name.size() - 18));
  }
  using Fault = platform::PictureTextRead::Fault;
  // Asked first because `f` only tells how reading the text went, and here the text was found.
  if (recordRefused) return {"This picture's doll cannot be read", name};
  if (f == Fault::NoText) return {"This picture holds no doll", name};
  if (f == Fault::Missing) return {"File not found", name};
  return {"Cannot read this file", name};
}

}  // namespace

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
      openedName_ = std::filesystem::path(file).filename().string();
      o.ok = true;
      return o;
    }
    o.error = read.error;
  } else {
    o.error = text.error;
  }
  ctx_.services().log.line("open failed: " + file + ": " + o.error);
  ctx_.note().show(openNote(file, text.fault, text.text.has_value()));
  return o;
}

DollExchange::Outcome DollExchange::paste(std::string_view code) {
  Outcome o;
  DollRead read = readDollCode(code, variantCounts());
  if (read.doll) {
    take(*read.doll);
    openedName_.clear();
    o.ok = true;
    return o;
  }
  o.error = read.error;
  ctx_.services().log.line("paste failed: " + o.error);
  ctx_.note().show({"Not a doll code"});
  return o;
}

void DollExchange::copyCode() {
  if (auto c = code()) {
    ctx_.services().clipboard.setText(*c);
    ctx_.note().show({"Code copied"});
  }
}

DollExchange::Outcome DollExchange::pasteClipboard() {
  std::optional<std::string> text = ctx_.services().clipboard.text();
  if (!text) {
    Outcome o{false, "the clipboard holds no text"};
    ctx_.services().log.line("paste failed: " + o.error);
    ctx_.note().show({"The clipboard holds no text"});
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
  // What is parked here is picked up on the next entry to page 2. A second doll taken before then
  // overwrites the first.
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
  // Goes round apply_, since this doll is what the editor opens with and not a replacement made on
  // it.
  ctx_.doll().assign(*waiting_);
  // Without this, a later entry to page 2 would put the same doll back over the user's changes.
  waiting_.reset();
}

}  // namespace app

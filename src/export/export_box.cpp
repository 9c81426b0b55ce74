/*
 * Turns a long press or a choice in the box into a picture written to the photo library. go()
 * closes the box and hands its choice to exportWith(), which a script may also call; that keeps
 * the report and asks SavePicture, which is given exportNow() to run. There the nodes are read
 * into a picture and passed on for writing. A refusal ends in finish() at once, a written picture
 * when the library's callback comes.
 */
#include "export/export_box.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "export/save_buttons.h"
#include "record/doll_record.h"

namespace saving {
namespace {

constexpr const char* kBox = "exportBox";

// A visible node under a hidden parent is not on screen, so the parents are checked too.
bool shownOnScreen(const engine::Node* n) {
  for (; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

}  // namespace

ExportBox::ExportBox(app::AppContext& ctx, SavePicture& save)
    : ctx_(ctx), save_(save), veil_(ctx, "exportBoxVeil") {
  auto& reg = ctx_.behaviours();
  for (const SaveButton& b : kSaveButtons) {
    const std::string_view button = b.button;
    reg.onPress(button, "exportLongPress",
                [this, button](const engine::PointerEvent&) { pressed(button); });
  }
  for (int i = 1; i <= 4; ++i)
    ctx_.onClick("exportSize" + std::to_string(i), "exportChoose",
                 [this, i](const engine::PointerEvent&) { choose(i); });
  ctx_.onClick("exportBackdrop", "exportToggleBackdrop",
               [this](const engine::PointerEvent&) { toggleBackdrop(); });
  ctx_.onClick("exportGo", "exportGo", [this](const engine::PointerEvent&) { go(); });
  ctx_.onClick("exportClose", "exportClose", [this](const engine::PointerEvent&) { close(); });
}

// A press held on a save button opens the box instead of saving: the click that ends it
// does nothing. A press that leaves the button (its look no longer pressed) is no hold.
void ExportBox::pressed(std::string_view button) {
  // An earlier hold let go outside the button leaves no click to drop; without this reset the next
  // plain click would be dropped instead.
  save_.takeNextClick(false);
  const int press = ++presses_;
  engine::EventLoop& loop = ctx_.stage().loop();
  loop.postAt(loop.nowMs() + kLongPressMs,
              [this, name = std::string(button), press] { held(name, press); });
}

void ExportBox::held(std::string_view button, int press) {
  // Pressed again at 300 ms, the first press's timer finds the count moved on at 500 ms and gives
  // up; the second's decides at 800 ms.
  if (press != presses_) return;
  const engine::Node* n = ctx_.find(button);
  if (!n || !shownOnScreen(n) || n->pointerLook() != engine::Node::PointerLook::Pressed) return;
  // Comes before open(), which may refuse: the click that ends the hold is dropped either way.
  save_.takeNextClick(true);
  open();
}

bool ExportBox::isOpen() const { return shownOnScreen(ctx_.find(kBox)); }

void ExportBox::open() {
  if (!ctx_.editorShown() || ctx_.openBox()) return;
  ctx_.setShown("toolTip", false);
  showChoice();
  veil_.show();
  ctx_.setShown(kBox, true);
}

void ExportBox::close() {
  // Closing a closed box must not arm the double tap guard, which could drop a press meant for the
  // editor.
  if (!isOpen()) return;
  ctx_.setShown(kBox, false);
  veil_.hide();
  // What the box covered was not seen: the second tap of a double tap stays off it.
  ctx_.stage().absorbDoubleTap();
}

void ExportBox::choose(int size) {
  // Keeps size_ - 1 a valid index for go(): 0 becomes 1, 9 becomes 4.
  size_ = std::clamp(size, 1, static_cast<int>(kHeights.size()));
  showChoice();
}

void ExportBox::toggleBackdrop() {
  backdrop_ = !backdrop_;
  showChoice();
}

void ExportBox::showChoice() {
  for (int i = 1; i <= static_cast<int>(kHeights.size()); ++i)
    ctx_.setShown("exportSize" + std::to_string(i) + "On", i == size_);
  ctx_.setShown("exportBackdropOn", backdrop_);
}

void ExportBox::go() {
  close();
  exportWith(kHeights[static_cast<std::size_t>(size_ - 1)], backdrop_, {});
}

void ExportBox::exportWith(int height, bool backdrop, Report report) {
  // Stored before the request, so it is in place however soon exportNow() runs.
  report_ = std::move(report);
  save_.requestExport([this, height, backdrop] { exportNow(height, backdrop); });
}

int ExportBox::screenHeight() const {
  const engine::Node* bg = ctx_.child("Background");
  if (!bg) return 0;
  return static_cast<int>(std::trunc(bg->globalPlacement().apply(bg->contentBounds()).h));
}

void ExportBox::exportNow(int height, bool backdrop) {
  platform::PhotoLibrary& photos = ctx_.services().photos;
  if (!photos.canAddPictures()) {
    log("not supported.");
    save_.showNote({"Not saved: there is no place for pictures"});
    return finish({false, "", "there is no place for pictures"});
  }
  engine::Node* bg = ctx_.child("Background");
  engine::Node* character = ctx_.child("Character");
  if (!bg || !character) return finish({false, "", "the art has no Background or Character"});
  // The saved picture's rectangle: the backdrop's on the screen, its size in whole pixels.
  const engine::Rect shown = bg->globalPlacement().apply(bg->contentBounds());
  // Only the size is cut to whole pixels: 799.6 high gives 799, as in screenHeight(); the position
  // keeps its fraction.
  const engine::Rect area{shown.x, shown.y, std::trunc(shown.w), std::trunc(shown.h)};
  const int h = height > 0 ? height : static_cast<int>(area.h);
  // The watermark as the save draws it, on the backdrop's picture only; the picture reads
  // the nodes when it is made, so it is hidden again at once.
  ctx_.doll().setShown("Watermark", backdrop);
  // Without the backdrop the area is still the backdrop's, so the doll keeps its place in the
  // picture.
  std::shared_ptr<const platform::BandedPicture> picture =
      h > 0 ? ctx_.services().scene.exportPicture({backdrop ? bg : nullptr, character, area, h})
            : nullptr;
  ctx_.doll().setShown("Watermark", false);
  if (!picture) {
    log("save failed: export: nothing of the doll shows");
    save_.showNote({"Not saved: the picture could not be made"});
    return finish({false, "", "nothing of the doll shows"});
  }
  std::vector<platform::PictureText> texts{
      {std::string(app::kRecordKeyword), app::recordJson(ctx_.doll().state())}};
  CheckMark& mark = save_.shownCheckMark();
  // Read before the move below leaves picture empty.
  const int w = picture->width(), ph = picture->height();
  photos.addBandedPicture(std::move(picture), std::move(texts),
                          [this, &mark, w, ph](const platform::PictureStored& r) {
                            save_.pictureStored(r, mark);
                            finish({r.ok, r.file, r.reason, r.ok ? w : 0, r.ok ? ph : 0});
                          });
}

// The slot is emptied before the call, so a report is heard once and may itself start an export
// with a new report, which a later reset would wipe.
void ExportBox::finish(const Outcome& outcome) {
  if (!report_) return;
  const Report report = std::move(report_);
  report_ = {};
  report(outcome);
}

}  // namespace saving

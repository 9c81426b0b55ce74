#include "export/save_picture.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/picture.h"

#include "doll/doll_snapshot.h"
#include "record/doll_record.h"

namespace saving {
namespace {

// Puts panels and watermark back however the capture ends: the screen is always restored.
class Restore {
 public:
  Restore(app::AppContext& ctx, bool panels) : ctx_(ctx), panels_(panels) {}
  ~Restore() {
    if (panels_) {
      // The colour panel stays closed: the user is back on the item page.
      ctx_.setShown("Panels1", true);
      ctx_.setShown("Panels2", true);
      ctx_.setShown("Panels3", true);
    }
    ctx_.doll().setShown("Watermark", false);
  }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  app::AppContext& ctx_;
  bool panels_;
};

constexpr const char* kVeil = "dialogBoxVeil";
constexpr const char* kNote = "savedNote";
constexpr std::int64_t kNoteMs = 4000;
constexpr const char* kDetails = "dialogBoxText";
// Where the details go in the box's own units: centred under its title, above its button.
constexpr double kDetailsX = 250, kDetailsY = 146, kDetailsWidth = 440, kDetailsLine = 24;

// A long path keeps its start and its end, where the folder's own name is.
std::string shortened(const std::string& path, std::size_t most = 44) {
  if (path.size() <= most) return path;
  auto boundary = [&](std::size_t i) {
    while (i < path.size() && (static_cast<unsigned char>(path[i]) & 0xC0) == 0x80) ++i;
    return i;
  };
  const std::size_t head = boundary(most / 3), tail = boundary(path.size() - (most - most / 3));
  return path.substr(0, head) + "\u2026" + path.substr(tail);
}

}  // namespace

SavePicture::SavePicture(app::AppContext& ctx)
    : ctx_(ctx), checkMark_(ctx, "checkMark"), checkMarklandscape_(ctx, "checkMarklandscape") {
  auto& reg = ctx_.behaviours();
  reg.onCreate("Panels3", [this](engine::Node&) { portraitSetup(); });
  reg.onCreate("Panels3landscape", [this](engine::Node&) { landscapeSetup(); });
  ctx_.onClick("Savepicbutton", "saveToDiscSave",
               [this](const engine::PointerEvent&) { saveToDiscSave(); });
  ctx_.onClick("Savepicbuttonlandscape", "saveToDiscSavelandscape",
               [this](const engine::PointerEvent&) { saveToDiscSavelandscape(); });
  // Both tool bars would hook the one `okaybtn`; one key keeps it one handler, so a press
  // makes one request.
  reg.onPress("okaybtn", "grantPermission_fnc",
              [this](const engine::PointerEvent&) { grantPermission_fnc(); });
  ctx_.onClick("dialogBoxClose", "closeDialogBox",
               [this](const engine::PointerEvent&) { closeDialogBox(); });
  ctx_.stage().resizeListeners().add("dialogBoxVeil", [this] { placeVeil(); });
}

void SavePicture::portraitSetup() {
  file_ = ctx_.services().permission.documentUrl(kReferenceName);
  log("url_txt:" + file_);
}

void SavePicture::landscapeSetup() {
  filelandscape_ = ctx_.services().permission.documentUrl(kReferenceName);
  log("url_txt:" + filelandscape_);
}

void SavePicture::saveToDiscSave() { requestPermission(); }
void SavePicture::saveToDiscSavelandscape() { requestPermission(); }

void SavePicture::grantPermission_fnc() {
  // Hidden first, so the box is gone even when the request fails.
  hideDialogBox();
  requestPermission();
}

void SavePicture::closeDialogBox() {
  engine::Node* box = ctx_.find("dialogBox");
  if (!box || !box->visible()) return;
  hideDialogBox();
}

void SavePicture::hideDialogBox() {
  ctx_.setShown("dialogBox", false);
  ctx_.setShown(kVeil, false);
  // What the box covered was not seen: the second tap of a double tap stays off it.
  ctx_.stage().absorbDoubleTap();
}

void SavePicture::showDialogBox(const platform::StoragePermission::Refusal& why) {
  engine::Node* box = ctx_.find("dialogBox");
  engine::Node* root = ctx_.root();
  if (!box || !root) return;
  if (!why.folder.empty())
    log("permission refused: " + why.folder + ": " + why.reason);
  else
    log("permission refused");

  // The details, drawn anew for each refusal (the folder may have been fixed and broken
  // another way since).
  std::vector<std::string> lines;
  if (!why.folder.empty()) {
    lines = {"The pictures folder", shortened(why.folder), why.reason + ".",
             "Fix it, then tap Try again."};
  } else {
    lines = {"The app may not use", "your pictures folder.", "", "Tap Try again to ask again."};
  }
  std::shared_ptr<const engine::Picture> words =
      ctx_.services().scene.textPicture({lines, kDetailsLine, 0x3b2a4f, false});
  engine::Node* details = box->child(kDetails);
  if (!details && words) {
    auto node = std::make_unique<engine::Node>(kDetails);
    node->setIgnoresTouches(true);
    details = &box->addChild(std::move(node));
  }
  if (details) {
    details->setPicture(words);
    details->setScale(1);
    const double w = words ? words->bounds().w : 0;
    if (w > kDetailsWidth) details->setScale(kDetailsWidth / w);
    details->setPosition(kDetailsX, kDetailsY);
  }

  // The veil: a dim sheet over the whole screen, right under the boxes, that takes the taps
  // meant for what lies beneath.
  engine::Node* boxes = ctx_.child("Settingboxes");
  if (!ctx_.child(kVeil) && boxes) {
    auto veil = std::make_unique<engine::Node>(kVeil);
    engine::Node& added = root->addChild(std::move(veil));
    // Down the stacking order to just under the boxes; what lies above them keeps its order.
    for (int i = added.index(); i > boxes->index(); --i) root->swapChildrenAt(i, i - 1);
  }
  placeVeil();
  ctx_.setShown(kVeil, true);
  box->setVisible(true);
}

void SavePicture::placeVeil() {
  engine::Node* veil = ctx_.child(kVeil);
  engine::Node* root = ctx_.root();
  if (!veil || !root) return;
  // In the root's units, whatever its placement, so it covers exactly the screen.
  const engine::Placement g = root->globalPlacement();
  const double sw = ctx_.stage().width(), sh = ctx_.stage().height();
  const double x = -g.x / g.scaleX, y = -g.y / g.scaleY;
  veil->setPicture(std::make_shared<engine::RectPicture>(
      engine::Rect{x, y, sw / g.scaleX, sh / g.scaleY}, 0x66302038u));
}

void SavePicture::requestPermission() {
  bool asked = false;
  try {
    asked =
        ctx_.services().permission.request([this](bool granted) { permissionListener(granted); });
  } catch (const std::exception&) {
    asked = false;
  }
  if (!asked) log("request error...");
}

void SavePicture::permissionListener(bool granted) {
  if (!granted) {
    showDialogBox(ctx_.services().permission.refusal());
    return;
  }
  ctx_.setShown("dialogBox", false);
  ctx_.setShown(kVeil, false);
  if (ctx_.isWide())
    saveScreenShotlandscape();
  else
    saveScreenShot();
}

void SavePicture::saveScreenShot() {
  hideNote();  // the note of an earlier save is no part of this picture
  Restore restore(ctx_, true);
  for (const char* panel : {"Panels1", "Panels2", "Panels2color", "Panels3"})
    ctx_.setShown(panel, false);
  ctx_.doll().setShown("Watermark", true);
  captureAndAdd(checkMark_);
}

void SavePicture::saveScreenShotlandscape() {
  hideNote();
  Restore restore(ctx_, false);
  ctx_.doll().setShown("Watermark", true);
  captureAndAdd(checkMarklandscape_);
}

void SavePicture::captureAndAdd(CheckMark& mark) {
  const std::string markName = &mark == &checkMark_ ? "checkMark" : "checkMarklandscape";
  platform::PhotoLibrary& photos = ctx_.services().photos;
  if (!photos.canAddPictures()) {
    log("not supported.");
    showNote("Not saved: there is no place for pictures", markName);
    return;
  }
  engine::Bitmap picture;
  try {
    picture = backdropPicture();
  } catch (const std::exception& e) {
    log(std::string("save failed: capture: ") + e.what());
    showNote("Not saved: the picture could not be made", markName);
    return;
  }
  if (picture.empty()) {
    log("save failed: capture: the backdrop has no size on the screen");
    showNote("Not saved: the picture could not be made", markName);
    return;
  }
  // Every picture is also its own save file: the doll's record rides along in it.
  std::vector<platform::PictureText> texts{
      {std::string(app::kRecordKeyword), app::recordJson(ctx_.doll().state())}};
  // The mark means the file is there: it waits for the library's answer.
  photos.addPicture(std::move(picture), std::move(texts),
                    [this, &mark, markName](const platform::PictureStored& r) {
                      if (r.ok) {
                        mark.play();
                        showNote("Saved " + std::filesystem::path(r.file).filename().string(),
                                 markName);
                      } else {
                        log("save failed: " + r.file + ": " + r.reason);
                        showNote("Not saved: " + r.reason, markName);
                      }
                    });
}

void SavePicture::hideNote() { ctx_.setShown(kNote, false); }

void SavePicture::showNote(const std::string& text, const std::string& besideMark) {
  engine::Node* root = ctx_.root();
  engine::Node* mark = ctx_.find(besideMark);
  if (!root || !mark) return;
  // In screen pixels: the root is the screen.
  const engine::Placement g = root->globalPlacement();
  const engine::Rect m = mark->globalPlacement().apply(mark->contentBounds());
  const double line = std::max(20.0, m.h * 0.42) / g.scaleY;
  platform::SceneRenderer& scene = ctx_.services().scene;
  platform::SceneRenderer::Text words{{text}, line, 0x3b2a4f, false};
  std::shared_ptr<const engine::Picture> bare = scene.textPicture(words);
  if (!bare) return;
  words.boxWidth = bare->bounds().w + line * 1.2;
  std::shared_ptr<const engine::Picture> boxed = scene.textPicture(words);
  engine::Node* note = ctx_.child(kNote);
  if (!note) {
    auto node = std::make_unique<engine::Node>(kNote);
    node->setIgnoresTouches(true);
    note = &root->addChild(std::move(node));  // on top of the editor
  }
  note->setPicture(boxed);
  // Left of a mark on the upright tool bar, above one on the flat tool bar; on the screen.
  const double w = words.boxWidth, h = line * 1.5, gap = line * 0.4;
  const double sw = ctx_.stage().width(), sh = ctx_.stage().height();
  double cx, top;
  if (besideMark == "checkMark") {
    cx = m.x - gap - w / 2;
    top = m.y + (m.h - h) / 2;
  } else {
    cx = m.x + m.w - w / 2;
    top = m.y - gap - h;
  }
  cx = std::clamp(cx, w / 2, std::max(w / 2, sw - w / 2));
  top = std::clamp(top, 0.0, std::max(0.0, sh - h));
  // The picture's lines start a quarter line below its origin.
  note->setPosition((cx - g.x) / g.scaleX, (top + line * 0.25 - g.y) / g.scaleY);
  note->setVisible(true);
  const int shown = ++noteShown_;
  ctx_.stage().loop().postAt(ctx_.stage().loop().nowMs() + kNoteMs, [this, shown] {
    if (shown == noteShown_) hideNote();
  });
}

engine::Bitmap SavePicture::backdropPicture() {
  engine::Node* bg = ctx_.find("Background");
  if (!bg) return {};
  const engine::Rect r = bg->globalPlacement().apply(bg->contentBounds());
  // Screen pixels, fractions dropped.
  const int x = static_cast<int>(std::trunc(r.x)), y = static_cast<int>(std::trunc(r.y));
  const int w = static_cast<int>(std::trunc(r.w)), h = static_cast<int>(std::trunc(r.h));
  if (w <= 0 || h <= 0) return {};
  const int sw = ctx_.stage().width(), sh = ctx_.stage().height();
  platform::SceneRenderer& scene = ctx_.services().scene;
  engine::Bitmap picture = scene.cut(scene.capture(sw, sh), x, y, w, h);
  // Where the backdrop reaches past the screen, the picture is white like the rest of a
  // fresh bitmap, never transparent.
  for (int py = 0; py < picture.height; ++py) {
    const bool rowOff = y + py < 0 || y + py >= sh;
    for (int px = 0; px < picture.width; ++px)
      if (rowOff || x + px < 0 || x + px >= sw) picture.at(px, py) = 0xFFFFFFFFu;
  }
  return picture;
}

}  // namespace saving

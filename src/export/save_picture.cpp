#include "export/save_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// A folder under the home folder as the user knows it: "~/Pictures/Dollmaker".
std::string homeShortened(const std::string& folder) {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return folder;
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (folder == h) return "~";
  if (folder.size() > h.size() && folder.compare(0, h.size(), h) == 0 && folder[h.size()] == '/')
    return "~" + folder.substr(h.size());
  return folder;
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

void SavePicture::saveToDiscSave() {
  if (clickTaken_) {
    clickTaken_ = false;
    return;
  }
  pendingExport_ = {};
  requestPermission();
}

void SavePicture::saveToDiscSavelandscape() { saveToDiscSave(); }

void SavePicture::requestExport(std::function<void()> routine) {
  pendingExport_ = std::move(routine);
  requestPermission();
}

CheckMark& SavePicture::shownCheckMark() {
  return ctx_.isWide() ? checkMarklandscape_ : checkMark_;
}

void SavePicture::grantPermission_fnc() {
  // Hidden first, so the box is gone even when the request fails.
  hideDialogBox();
  requestPermission();
}

void SavePicture::closeDialogBox() {
  engine::Node* box = ctx_.find("dialogBox");
  if (!box || !box->visible()) return;
  pendingExport_ = {};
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
  if (pendingExport_) {
    const std::function<void()> routine = std::move(pendingExport_);
    pendingExport_ = {};
    routine();
    return;
  }
  if (ctx_.isWide())
    saveScreenShotlandscape();
  else
    saveScreenShot();
}

void SavePicture::saveScreenShot() {
  hideNote();  // the note of an earlier save is no part of this picture, nor a tool's tip
  ctx_.setShown("toolTip", false);
  Restore restore(ctx_, true);
  for (const char* panel : {"Panels1", "Panels2", "Panels2color", "Panels3"})
    ctx_.setShown(panel, false);
  ctx_.doll().setShown("Watermark", true);
  captureAndAdd(checkMark_);
}

void SavePicture::saveScreenShotlandscape() {
  hideNote();
  ctx_.setShown("toolTip", false);
  Restore restore(ctx_, false);
  ctx_.doll().setShown("Watermark", true);
  captureAndAdd(checkMarklandscape_);
}

void SavePicture::captureAndAdd(CheckMark& mark) {
  platform::PhotoLibrary& photos = ctx_.services().photos;
  if (!photos.canAddPictures()) {
    log("not supported.");
    showNote({"Not saved: there is no place for pictures"});
    return;
  }
  engine::Bitmap picture;
  try {
    picture = backdropPicture();
  } catch (const std::exception& e) {
    log(std::string("save failed: capture: ") + e.what());
    showNote({"Not saved: the picture could not be made"});
    return;
  }
  if (picture.empty()) {
    log("save failed: capture: the backdrop has no size on the screen");
    showNote({"Not saved: the picture could not be made"});
    return;
  }
  // Every picture is also its own save file: the doll's record rides along in it.
  std::vector<platform::PictureText> texts{
      {std::string(app::kRecordKeyword), app::recordJson(ctx_.doll().state())}};
  // The mark means the file is there: it waits for the library's answer.
  photos.addPicture(std::move(picture), std::move(texts),
                    [this, &mark](const platform::PictureStored& r) { pictureStored(r, mark); });
}

void SavePicture::pictureStored(const platform::PictureStored& r, CheckMark& mark) {
  if (r.ok) {
    mark.play();
    const std::filesystem::path file(r.file);
    showNote({"Saved " + file.filename().string(),
              "in " + shortened(homeShortened(file.parent_path().string()))});
  } else {
    log("save failed: " + r.file + ": " + r.reason);
    showNote({"Not saved: " + r.reason});
  }
}

void SavePicture::refuseWhileZoomed() {
  showNote({"Not saved while zoomed in:", "zoom out first (Escape)"});
}

engine::Bitmap SavePicture::backdropPicture() {
  engine::Node* bg = ctx_.find("Background");
  engine::Node* root = ctx_.root();
  if (!bg || !root) return {};
  const engine::Rect r = bg->globalPlacement().apply(bg->contentBounds());
  // Screen pixels, fractions dropped.
  const int w = static_cast<int>(std::trunc(r.w)), h = static_cast<int>(std::trunc(r.h));
  if (w <= 0 || h <= 0) return {};
  // The scene is drawn with the backdrop's corner on the picture's: the picture holds all of
  // the backdrop even where a narrow window shows only its middle, and no column is lost to
  // where the screen rounds a corner that lies between two pixels.
  const engine::Placement g = root->globalPlacement();
  const double toParentX = root->scaleX() != 0 ? root->scaleX() / g.scaleX : 1;
  const double toParentY = root->scaleY() != 0 ? root->scaleY() / g.scaleY : 1;
  const double x0 = root->x(), y0 = root->y();
  struct Back {
    engine::Node& root;
    double x, y;
    ~Back() { root.setPosition(x, y); }
  } back{*root, x0, y0};
  root->setPosition(x0 - r.x * toParentX, y0 - r.y * toParentY);
  return ctx_.services().scene.capture(w, h);
}

}  // namespace saving

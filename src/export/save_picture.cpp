#include "export/save_picture.h"

#include <cmath>
#include <exception>

namespace app {
namespace {

// Puts panels and watermark back however the capture ends: the screen is always restored.
class Restore {
 public:
  Restore(AppContext& ctx, bool panels) : ctx_(ctx), panels_(panels) {}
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
  AppContext& ctx_;
  bool panels_;
};

}  // namespace

SavePicture::SavePicture(AppContext& ctx)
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
  ctx_.setShown("dialogBox", false);
  requestPermission();
}

void SavePicture::requestPermission() {
  bool asked = false;
  try {
    asked = ctx_.services().permission.request([this](bool granted) { permissionListener(granted); });
  } catch (const std::exception&) {
    asked = false;
  }
  if (!asked) log("request error...");
}

void SavePicture::permissionListener(bool granted) {
  if (!granted) {
    ctx_.setShown("dialogBox", true);
    return;
  }
  ctx_.setShown("dialogBox", false);
  if (ctx_.isWide())
    saveScreenShotlandscape();
  else
    saveScreenShot();
}

void SavePicture::saveScreenShot() {
  Restore restore(ctx_, true);
  for (const char* panel : {"Panels1", "Panels2", "Panels2color", "Panels3"}) ctx_.setShown(panel, false);
  ctx_.doll().setShown("Watermark", true);
  captureAndAdd(checkMark_);
}

void SavePicture::saveScreenShotlandscape() {
  Restore restore(ctx_, false);
  ctx_.doll().setShown("Watermark", true);
  captureAndAdd(checkMarklandscape_);
}

void SavePicture::captureAndAdd(CheckMark& mark) {
  platform::PhotoLibrary& photos = ctx_.services().photos;
  if (!photos.canAddPictures()) {
    log("not supported.");
    return;
  }
  engine::Bitmap picture;
  try {
    picture = backdropPicture();
  } catch (const std::exception& e) {
    log(std::string("save failed: capture: ") + e.what());
    return;
  }
  if (picture.empty()) {
    log("save failed: capture: the backdrop has no size on the screen");
    return;
  }
  // The mark means the file is there: it waits for the library's answer.
  photos.addPicture(std::move(picture), [this, &mark](const platform::PictureStored& r) {
    if (r.ok)
      mark.play();
    else
      log("save failed: " + r.file + ": " + r.reason);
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

}  // namespace app

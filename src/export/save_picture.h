#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "context/app_context.h"
#include "engine/bitmap.h"
#include "export/check_mark.h"

namespace saving {

// Saving the picture from either tool bar: the storage permission, with `dialogBox` while it
// is refused; the capture of the backdrop's rectangle with the watermark and without the
// panels; the photo library; the check mark once the file is on disk.
//
// A refused permission is no dead end: `dialogBox` says which folder cannot be used and why
// (also as a debug line), offers to ask again with `okaybtn` and closes with its X; while it
// shows, nothing else on the screen takes a tap.
//
// After each save a note names the file and its folder (or says why there is none), for a
// few seconds, where it covers no control; it takes no taps and is never part of a picture.
//
// One answer, one picture: every request (a save button's click or a press on `okaybtn`)
// gets one answer, and a granted answer saves through the tool bar that the layout shows
// when it arrives, so the hidden bar never saves and one press never saves twice.
class SavePicture {
 public:
  static constexpr const char* kReferenceName = "somefile.txt";

  explicit SavePicture(app::AppContext& ctx);

  // Tool bar set-up: the file reference and its debug line.
  void portraitSetup();
  void landscapeSetup();

  void saveToDiscSave();
  void saveToDiscSavelandscape();
  void grantPermission_fnc();
  void permissionListener(bool granted);
  void saveScreenShot();
  void saveScreenShotlandscape();

  // Closes `dialogBox` without asking again: its close control, and any other way out of it
  // (a key), come here.
  void closeDialogBox();

  // The note shown now, as one line of text; nothing when none shows.
  std::optional<std::string> note() const { return ctx_.note().text(); }
  // Ctrl+S while zoomed in, where no save button can be tapped: the note says why.
  void refuseWhileZoomed();

  // Asks for the storage permission as a save does (the same box while it is refused) and runs
  // `routine` instead of a save on the grant; closing the box drops it.
  void requestExport(std::function<void()> routine);
  // The next click on a save button does nothing: its press was held and opened the export box.
  void takeNextClick(bool taken) { clickTaken_ = taken; }
  // The check mark of the tool bar shown now.
  CheckMark& shownCheckMark();
  // The check mark and the note for a picture stored, or the note and debug line of a failure.
  void pictureStored(const platform::PictureStored& r, CheckMark& mark);
  // For a few seconds: where the picture went, or why it was not saved.
  void showNote(const std::vector<std::string>& lines) { ctx_.note().show(lines); }

  // The file references the permission is asked on (URLs; empty until set up).
  const std::string& file() const { return file_; }
  const std::string& filelandscape() const { return filelandscape_; }

 private:
  void requestPermission();
  // Capture with panels and watermark as the caller left them, then hand over.
  void captureAndAdd(CheckMark& mark);
  engine::Bitmap backdropPicture();
  // `dialogBox` names the folder and what is wrong with it, and while it shows the veil
  // beneath it keeps taps off the editor.
  void showDialogBox(const platform::StoragePermission::Refusal& why);
  void hideDialogBox();
  void placeVeil();
  void hideNote() { ctx_.note().hide(); }
  void log(const std::string& line) { ctx_.services().log.line(line); }

  app::AppContext& ctx_;
  std::string file_, filelandscape_;
  CheckMark checkMark_, checkMarklandscape_;
  std::function<void()> pendingExport_;  // run on the next grant instead of a save
  bool clickTaken_ = false;
};

}  // namespace saving

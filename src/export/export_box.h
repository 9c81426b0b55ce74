#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "context/app_context.h"
#include "export/save_picture.h"
#include "export/veil.h"

namespace saving {

// The export box `exportBox`: a picture of the doll at a chosen height (`exportSize1`, the
// save's own, to `exportSize4`), on its backdrop or alone on a transparent background
// (`exportBackdrop`), drawn from the art, not scaled from the screen. Opened by Ctrl+E or by
// holding a save button; `exportGo` writes as a save writes (the permission and its box, the
// pictures folder and its names, the watermark, the doll record, the check mark and the
// note), `exportClose` and Escape close it. The choice lasts for the run. While it shows, a
// veil (`exportBoxVeil`) keeps taps off the editor.
//
// The picture is drawn a band of rows at a time as it is written, off the event loop, so
// memory holds a few bands whatever its height.
class ExportBox {
 public:
  static constexpr std::int64_t kLongPressMs = 500;
  // The heights offered after the save's own (0 stands for it).
  static constexpr std::array<int, 4> kHeights{0, 1024, 2048, 4096};

  ExportBox(app::AppContext& ctx, SavePicture& save);

  void open();
  void close();
  bool isOpen() const;
  void choose(int size);  // 1 to 4
  void toggleBackdrop();
  // `exportGo`: the box closes and the picture is asked for.
  void go();

  // How an export ended, for whoever asked for it (a script).
  struct Outcome {
    bool ok = false;
    std::string file, error;
    int width = 0, height = 0;
  };
  using Report = std::function<void(const Outcome&)>;
  // An export at `height` pixels (0: the save's height), as `exportGo` makes one, through the
  // permission; `report` hears how it ended (a refusal included).
  void exportWith(int height, bool backdrop, Report report);

  // Whoever asked no longer listens.
  void dropReport() { report_ = {}; }

  int size() const { return size_; }
  bool backdrop() const { return backdrop_; }
  // The save's height now: the backdrop's on the screen, in whole pixels.
  int screenHeight() const;

 private:
  void pressed(std::string_view button);
  void held(std::string_view button, int press);
  void showChoice();
  void exportNow(int height, bool backdrop);
  void finish(const Outcome& outcome);
  void log(const std::string& line) { ctx_.services().log.line(line); }

  app::AppContext& ctx_;
  SavePicture& save_;
  Veil veil_;
  int size_ = 1;
  bool backdrop_ = true;
  int presses_ = 0;  // counts presses, so a released one's timer does nothing
  Report report_;
};

}  // namespace saving

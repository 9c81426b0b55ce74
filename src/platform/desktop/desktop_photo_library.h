#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/event_loop.h"
#include "engine/strand.h"
#include "platform/desktop/desktop_picture_file.h"
#include "platform/photo_library.h"

namespace platform {

// PNG files in one folder (Pictures/Dollmaker, or the folder given on the command line),
// named `<stem>.png`, then `<stem>-2.png`, ... (see storePictureFile: never an overwrite,
// never half a picture under a picture's name). Encoding and writing run on the app's worker
// pool, one picture after the other (a strand); the outcome comes back to the event loop as an
// event.
class DesktopPhotoLibrary final : public PhotoLibrary {
 public:
  // The stem of the next name; by default "dollmaker-YYYYMMDD-HHMMSS" in local time. It is
  // taken when the picture is handed over, so the name tells when it was saved.
  using NameStem = std::function<std::string()>;
  // Immediate: the outcome is posted as soon as the worker has it (the window).
  // WhenFinished: outcomes wait for finishPending(), so a script sees them at a fixed point.
  enum class Delivery { Immediate, WhenFinished };

  DesktopPhotoLibrary(std::string folder, engine::EventLoop& loop, NameStem stem = {},
                      Delivery delivery = Delivery::Immediate,
                      FileCalls calls = FileCalls::system());
  // Finishes every picture handed over: none is lost when the app closes.
  ~DesktopPhotoLibrary() override;

  // The folder exists, or can be made.
  bool canAddPictures() const override;
  void addPicture(engine::Bitmap picture, std::vector<PictureText> texts, Done done) override;
  // Drawn, deflated and written a few bands at a time on the same worker, after the pictures
  // handed over before it, as an unnamed file named once whole.
  void addBandedPicture(std::shared_ptr<const BandedPicture> picture,
                        std::vector<PictureText> texts, Done done) override;

  // Blocks until every picture handed over so far is stored or has failed, and its outcome is
  // queued on the loop.
  void finishPending();

  const std::string& folder() const { return folder_; }

 private:
  struct Job {
    engine::Bitmap picture;
    std::shared_ptr<const BandedPicture> banded;  // instead of `picture`
    std::vector<PictureText> texts;
    std::string stem;
    Done done;
  };
  void hand(Job job);
  void finish(Job& job);
  PictureStored store(Job& job);

  std::string folder_;
  engine::EventLoop& loop_;
  NameStem stem_;
  Delivery delivery_;
  FileCalls calls_;

  std::mutex mutex_;
  std::vector<std::function<void()>> held_;  // outcomes kept for finishPending(), under mutex_
  engine::Strand writer_;                    // last: it waits for its tasks before the rest goes
};

}  // namespace platform

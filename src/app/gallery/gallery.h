#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/last_doll/last_doll.h"
#include "context/app_context.h"
#include "doll/doll_snapshot.h"

namespace app {

// `Gallery`: the saved pictures that hold a doll, newest first, each tile a thumbnail drawn
// from the picture's record (the doll's own parts at tile size, not the picture's pixels), on
// pages of `Gallerytile1`... counted from 1 on each page; `Gallerylast` ahead of them brings
// back the last run's kept doll while it differs from the start doll. A tile opens its doll as
// one step and closes the gallery. `Gallerytrash` turns on a mode in which a tile asks
// (`Gallerytrashyes`/`Gallerytrashno`) and then moves the picture to the trash. While it shows
// it is the box over the editor: taps, keys and the focus stay inside it.
class Gallery {
 public:
  static constexpr int kTilesPerPage = 8;

  Gallery(AppContext& ctx, const LastDoll& last);

  // How an opened doll is put on the editor (the history's one step).
  using Apply = std::function<void(const doll::DollSnapshot&)>;
  void setApply(Apply apply) { apply_ = std::move(apply); }
  // How a tile's picture is opened: as any picture is (one step, the title names it, a file
  // gone meanwhile is said).
  using OpenFile = std::function<void(const std::string&)>;
  void setOpenFile(OpenFile open) { openFile_ = std::move(open); }

  void open();
  void close();
  bool isOpen() const;
  // Escape: the question is answered "no", else the gallery closes.
  void escape();
  // PageUp / PageDown.
  void flip(int by);
  // How many pictures it lists, and the page shown (nothing while closed).
  int pictureCount() const { return static_cast<int>(dolls_.size()); }
  std::optional<int> page() const;

 private:
  struct Saved {
    std::string path;
    doll::DollSnapshot doll;
  };
  void list();
  void showPage(int page);
  void place();
  void tapTile(int tile);
  void tapLast();
  void answer(bool yes);
  void setTrashMode(bool on);
  void showThumbnail(engine::Node& tile, const doll::DollSnapshot* doll);

  AppContext& ctx_;
  const LastDoll& last_;
  Apply apply_;
  OpenFile openFile_;
  std::vector<Saved> dolls_;
  int page_ = 1;
  bool trashMode_ = false;
  int asking_ = -1;  // the index of the picture the question is about
};

}  // namespace app

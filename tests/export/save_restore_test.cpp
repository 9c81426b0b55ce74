// However the capture ends, the screen comes back: the panels the save routine shows again
// and the hidden watermark. The capture is made to fail here, in the app itself.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/app_root.h"
#include "art/art_library.h"
#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/stage.h"
#include "memory_key_value_store.h"
#include "platform/clipboard.h"
#include "platform/desktop/desktop_picture_folder.h"
#include "platform/desktop/desktop_png_text.h"
#include "platform/desktop/none_ad_service.h"
#include "platform/desktop/seeded_random_source.h"
#include "platform/scripted/scripted_storage_permission.h"
#include "recording_browser.h"
#include "recording_debug_log.h"

namespace {

// Runs the save in-process, so that a renderer whose capture throws can stand in for the real one.
// The test builds the app on a virtual clock, enters the editor and starts a save. It then judges
// the outcome by the photo count, the debug log and which nodes are visible.
class FailingScene final : public platform::SceneRenderer {
 public:
  engine::Bitmap capture(int, int) override { throw std::runtime_error("out of memory"); }
  engine::Bitmap cut(const engine::Bitmap&, int, int, int, int) override { return {}; }
};

class CountingPhotos final : public platform::PhotoLibrary {
 public:
  // Must be true, or the save could end as unsupported before it reaches the capture.
  bool canAddPictures() const override { return true; }
  // Counts the call and drops the picture; Done is not called.
  void addPicture(engine::Bitmap, std::vector<platform::PictureText>, Done) override { ++added; }
  int added = 0;
};

TEST(SaveRestore, AFailedCaptureLeavesTheScreenAsASaveDoesAndSavesNothing) {
  auto art = art::ArtLibrary::load(DOLL_ART_DIR "/dollmaker.svg");
  engine::VirtualClock clock;
  engine::EventLoop loop(clock);
  engine::Stage stage(loop);
  stage.resize(540, 960);
  platform::MemoryKeyValueStoreFactory stores;
  platform::RecordingBrowser browser;
  platform::RecordingDebugLog log;
  platform::NoAdService ads;
  platform::SeededRandomSource random(1);
  platform::ScriptedStoragePermission permission(loop);
  CountingPhotos photos;
  FailingScene scene;
  platform::DesktopPictureTextReader pictureTexts;
  platform::MemoryClipboard clipboard;
  platform::MemoryKeptDoll kept;
  platform::DesktopPictureFolder folder{"/nonexistent"};
  // Declared last, so that even on an early exit the app is destroyed before the stage, loop and
  // services it was built with.
  std::unique_ptr<app::AppRoot> root;
  loop.dispatch([&] {
    root = std::make_unique<app::AppRoot>(
        stage, *art->root(app::AppRoot::kNodeName),
        app::Services{stores, browser, log, ads, random, permission, photos, scene, pictureTexts,
                      clipboard, kept, folder});
  });
  loop.dispatch([&] { root->context().switchToEditor(); });
  loop.advanceBy(250);
  app::AppContext& ctx = root->context();
  // Opened first, or the check below that it is hidden would pass without the save having closed
  // it.
  ctx.setShown("Panels2color", true);

  loop.dispatch([&] { root->savePicture().saveToDiscSave(); });
  // Lets work the save has put on the loop run before the checks.
  loop.advanceBy(1);

  EXPECT_EQ(photos.added, 0);
  // The thrown text must reach the log, and exactly once: 0 means a swallowed failure, 2 a
  // repeated report.
  EXPECT_EQ(log.countContaining("save failed: capture: out of memory"), 1u);
  for (const char* shown : {"Panels1", "Panels2", "Panels3"})
    EXPECT_TRUE(ctx.find(shown)->visible()) << shown;
  EXPECT_FALSE(ctx.find("Panels2color")->visible());
  EXPECT_FALSE(ctx.find("Watermark")->visible());
  EXPECT_FALSE(ctx.find("checkMark")->visible());
  root.reset();
}

}  // namespace

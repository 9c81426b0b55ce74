// The marks follow the doll whoever changes it: here a change made by no item button (as a
// whole-doll action would make one), on a small scene without the art.
#include <gtest/gtest.h>

#include "../engine/scene_helpers.h"
#include "context/app_context.h"
#include "items/worn_marks.h"
#include "memory_key_value_store.h"
#include "platform/clipboard.h"
#include "platform/desktop/desktop_picture_folder.h"
#include "platform/desktop/desktop_png_text.h"
#include "platform/desktop/none_ad_service.h"
#include "platform/desktop/seeded_random_source.h"
#include "platform/photo_library.h"
#include "platform/scripted/scripted_storage_permission.h"
#include "recording_browser.h"
#include "recording_debug_log.h"

namespace {

using enginetest::rectDef;

// Both calls return a new bitmap of the asked size; `cut` ignores its source and offsets, so no
// picture content can be judged through this renderer.
struct NoScene final : platform::SceneRenderer {
  engine::Bitmap capture(int w, int h) override { return engine::Bitmap(w, h); }
  engine::Bitmap cut(const engine::Bitmap&, int, int, int w, int h) override {
    return engine::Bitmap(w, h);
  }
};

// `addPicture` drops the picture and never calls its `Done`, so a test that waited for that
// callback would get no answer.
struct NoPhotos final : platform::PhotoLibrary {
  bool canAddPictures() const override { return false; }
  void addPicture(engine::Bitmap, std::vector<platform::PictureText>, Done) override {}
};

// AppRoot, page 2: Character with a five-look `Nose`; Panels2 with `FacePage` and its tile
// `Nosebutton3` at (100, 100), 64 x 64.
engine::NodeDef sceneDef() {
  engine::NodeDef nose;
  nose.name = "Nose";
  nose.pageCount = 5;
  // Look k is named `Nose_k` and is 10 * k wide, so look 3 is `Nose_3`, 30 wide, and no two looks
  // share a width.
  for (int k = 1; k <= 5; ++k)
    nose.children.push_back(rectDef("Nose_" + std::to_string(k), 0, 0, 10 * k, 10, k, k));
  engine::NodeDef character;
  character.name = "Character";
  character.firstPage = character.lastPage = 2;
  character.children.push_back(nose);
  engine::NodeDef tile = rectDef("Nosebutton3", 100, 100, 64, 64);
  tile.button = true;
  engine::NodeDef page;
  page.name = "FacePage";
  page.children.push_back(tile);
  engine::NodeDef panels2;
  panels2.name = "Panels2";
  panels2.firstPage = panels2.lastPage = 2;
  panels2.children.push_back(page);
  engine::NodeDef root;
  root.name = "AppRoot";
  root.pageCount = 2;
  // The order matters: the page test takes `FacePage` from this definition as
  // `children[1].children[0]`, so `panels2` has to stay second.
  root.children = {character, panels2};
  return root;
}

class WornMarksTest : public ::testing::Test {
 protected:
  // The creation handler is registered before `instantiate` builds `AppRoot`, so that `ctx` is
  // bound to the root as it is made. The switch to the editor comes last, once there is a scene to
  // switch.
  WornMarksTest() {
    stage.resize(400, 400);
    stage.behaviours().onCreate("AppRoot", [this](engine::Node& n) { ctx.bindRoot(n); });
    // The condition reads the doll's current look whenever it is called, so the test changes only
    // the doll and never tells `marks` about it.
    marks.tile("FacePage", "Nosebutton3",
               [this] { return ctx.doll().currentVariant("Nose") == 3; });
    stage.root().addChild(stage.instantiate(def));
    loop.dispatch([this] { ctx.switchToEditor(); });
  }
  // Both helpers search by name on every call, as nodes come and go during a test; they give null
  // while no such node is in the scene.
  engine::Node* tile() { return stage.root().find("Nosebutton3"); }
  engine::Node* mark() { return stage.root().find("Nosebutton3Mark"); }

  // Declaration order is construction order: `loop` needs `clock`, `stage` needs `loop`, `ctx`
  // needs the stage and services, and `marks` needs `ctx`. Destruction runs the other way, so
  // `marks` goes before what it refers to.
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  platform::MemoryKeyValueStoreFactory stores;
  platform::RecordingBrowser browser;
  platform::RecordingDebugLog log;
  platform::NoAdService ads;
  platform::SeededRandomSource random{1};
  platform::ScriptedStoragePermission permission{loop};
  NoPhotos photos;
  NoScene scene;
  platform::DesktopPictureTextReader pictureTexts;
  platform::MemoryClipboard clipboard;
  platform::MemoryKeptDoll kept;
  platform::DesktopPictureFolder folder{"/nonexistent"};
  app::AppContext ctx{stage, app::Services{stores, browser, log, ads, random, permission, photos,
                                           scene, pictureTexts, clipboard, kept, folder}};
  items::WornMarks marks{ctx};
  engine::NodeDef def = sceneDef();
};

TEST_F(WornMarksTest, FollowAChangeMadeByAnyEvent) {
  ASSERT_NE(tile(), nullptr);
  EXPECT_EQ(mark(), nullptr);  // nothing worn: no mark made
  const engine::Rect before = tile()->bounds();
  // The checks follow directly, so the mark has to be up to date by the time `dispatch` returns.
  loop.dispatch([this] { ctx.doll().setVariant("Nose", 3); });
  ASSERT_NE(mark(), nullptr);
  EXPECT_TRUE(mark()->visible());
  // Drawing only: the tile keeps its size and still takes the touch.
  EXPECT_EQ(tile()->bounds().w, before.w);
  EXPECT_EQ(tile()->bounds().h, before.h);
  // With the tile at 100 and 64 wide, 101 lies just inside its corner and 132 is its centre (100 +
  // 64 / 2).
  EXPECT_EQ(stage.buttonAt(101, 101), tile());
  EXPECT_EQ(stage.buttonAt(132, 132), tile());
  loop.dispatch([this] { ctx.doll().setVariant("Nose", 5); });
  // The mark is hidden, not removed: the node must still be found here.
  EXPECT_FALSE(mark()->visible());
}

TEST_F(WornMarksTest, APageCreatedAgainIsMarkedAgain) {
  loop.dispatch([this] { ctx.doll().setVariant("Nose", 3); });
  engine::Node* panels2 = stage.root().find("Panels2");
  loop.dispatch([&] { panels2->removeChild(panels2->child("FacePage")); });
  EXPECT_EQ(mark(), nullptr);
  // The page back, fresh from the art, as a page change would create it.
  loop.dispatch([&] { panels2->addChild(stage.instantiate(def.children[1].children[0])); });
  // `Nose` has stayed at 3 since before the page was removed, so the new mark comes from the
  // page's return and not from a change of look.
  ASSERT_NE(mark(), nullptr);
  EXPECT_TRUE(mark()->visible());
}

}  // namespace

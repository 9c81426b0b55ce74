#include <glib.h>
#include <gtest/gtest.h>

#include "temp_folder.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop_photo_library.h"
#include "platform/recording_debug_log.h"
#include "platform/recording_photo_library.h"

namespace fs = std::filesystem;

namespace {



// "dollmaker-YYYYMMDD-HHMMSS.png", or with "-N" before ".png".
bool isDatedName(const std::string& file) {
  const std::string head = "dollmaker-";
  if (file.rfind(head, 0) != 0 || file.size() < head.size() + 19) return false;
  std::string stamp = file.substr(head.size(), 15);
  for (std::size_t i = 0; i < stamp.size(); ++i)
    if (i == 8 ? stamp[i] != '-' : !isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  std::string rest = file.substr(head.size() + 15);
  if (rest == ".png") return true;
  if (rest.size() < 6 || rest[0] != '-' || rest.substr(rest.size() - 4) != ".png") return false;
  std::string n = rest.substr(1, rest.size() - 5);
  return !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
}

std::vector<std::uint8_t> fakePng(std::uint8_t tag) {
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', tag, 1, 2, 3};
}

TEST(DesktopPhotoLibraryTest, EveryPictureGetsAFreeNameAndNothingIsOverwritten) {
  TempFolder dir;
  platform::RecordingDebugLog log;
  std::ofstream(dir / "picture.png") << "the user's own";
  std::ofstream(dir / "picture-3.png") << "another";
  platform::DesktopPhotoLibrary lib(dir.path(), log, [] { return std::string("picture"); });

  std::vector<std::string> paths;
  for (std::uint8_t tag = 1; tag <= 3; ++tag) {
    auto png = fakePng(tag);
    auto saved = lib.addPicture(png);
    ASSERT_TRUE(saved.has_value()) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(readFile(*saved), std::string(png.begin(), png.end()));
    paths.push_back(*saved);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{dir / "picture-2.png", dir / "picture-4.png",
                                             dir / "picture-5.png"}));
  EXPECT_EQ(readFile(dir / "picture.png"), "the user's own");
  EXPECT_EQ(readFile(dir / "picture-3.png"), "another");
  // No temporary file is left behind.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"picture.png", "picture-2.png", "picture-3.png",
                                                  "picture-4.png", "picture-5.png"}));
  EXPECT_TRUE(log.lines().empty());
}

TEST(DesktopPhotoLibraryTest, DefaultNamesCarryTheDateAndTheFolderIsMade) {
  TempFolder dir;
  platform::RecordingDebugLog log;
  platform::DesktopPhotoLibrary lib(dir / "new/Pictures", log);
  EXPECT_TRUE(lib.canAddPictures());
  auto png = fakePng(9);
  auto a = lib.addPicture(png), b = lib.addPicture(png);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  for (const std::string& p : {*a, *b}) {
    EXPECT_EQ(fs::path(p).parent_path(), fs::path(dir / "new/Pictures"));
    EXPECT_TRUE(isDatedName(fs::path(p).filename().string())) << p;
  }
}

TEST(DesktopPhotoLibraryTest, RefusalsAreLoggedAndLeaveNoFile) {
  TempFolder dir;
  platform::RecordingDebugLog log;
  platform::DesktopPhotoLibrary lib(dir.path(), log);
  std::vector<std::uint8_t> notPng{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0};
  EXPECT_EQ(lib.addPicture(notPng), std::nullopt);
  EXPECT_EQ(lib.addPicture({}), std::nullopt);
  EXPECT_EQ(log.countContaining("not a PNG"), 2u);
  EXPECT_TRUE(dir.entries().empty());

  // A folder that cannot exist: its parent is a plain file.
  std::ofstream(dir / "file") << "x";
  platform::DesktopPhotoLibrary blocked(dir / "file/Pictures", log);
  auto png = fakePng(1);
  EXPECT_EQ(blocked.addPicture(png), std::nullopt);
  EXPECT_EQ(log.countContaining("cannot make the folder"), 1u);
}

TEST(RecordingPhotoLibraryTest, KeepsPicturesUnlessUnsupported) {
  platform::RecordingPhotoLibrary lib;
  auto png = fakePng(1);
  EXPECT_TRUE(lib.canAddPictures());
  EXPECT_TRUE(lib.addPicture(png).has_value());
  lib.setSupported(false);
  EXPECT_FALSE(lib.canAddPictures());
  EXPECT_EQ(lib.addPicture(png), std::nullopt);
  ASSERT_EQ(lib.pictures().size(), 1u);
  EXPECT_EQ(lib.pictures()[0], png);
}

}  // namespace

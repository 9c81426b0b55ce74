/*
 * Checks how storage permission is asked for and answered: request takes a callback, and the event
 * loop later runs it with the answer. The desktop version judges a real folder when the answer is
 * due, making it if it is missing, and keeps the reason for a refusal. The scripted version
 * follows a mode set by the test and read when the request is made. No callback runs until the
 * test drives the loop, which comes with the clock from the fixture.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include "scratch_mount.h"
#include "temp_folder.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/event_loop.h"
#include "platform/desktop/desktop_storage_permission.h"
#include "platform/scripted/scripted_storage_permission.h"

namespace fs = std::filesystem;

namespace {


class PermissionTest : public ::testing::Test {
 protected:
  // Asks once; the answer must not come inside the call, only from the loop.
  std::optional<bool> ask(platform::StoragePermission& p) {
    std::optional<bool> answer;
    int answers = 0;
    // The callback writes to locals by reference, so it has to run in the runDue below, before
    // this method returns.
    EXPECT_TRUE(p.request([&](bool granted) {
      answer = granted;
      ++answers;
    }));
    EXPECT_FALSE(answer.has_value()) << "answered inside the request";
    loop.runDue();
    EXPECT_EQ(answers, 1);
    return answer;
  }

  // Declared before the loop, which is built on it.
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
};

TEST_F(PermissionTest, DesktopGrantsAWritableFolderAndMakesAMissingOne) {
  TempFolder dir;
  platform::DesktopStoragePermission existing(loop, dir.path(), dir / "Documents");
  EXPECT_EQ(ask(existing), true);
  EXPECT_TRUE(fs::is_empty(dir.path())) << "the writability probe was left behind";

  platform::DesktopStoragePermission missing(loop, dir / "made/Pictures", dir / "Documents");
  EXPECT_EQ(ask(missing), true);
  EXPECT_TRUE(fs::is_directory(dir / "made/Pictures"));
}

TEST_F(PermissionTest, DesktopRefusesAFolderThatCannotBeMadeOrWritten) {
  TempFolder dir;
  std::ofstream(dir / "file") << "x";
  platform::DesktopStoragePermission underFile(loop, dir / "file/Pictures", dir / "Documents");
  EXPECT_EQ(ask(underFile), false);
  // The refusal says which folder and why, in words a user can act on.
  EXPECT_EQ(underFile.refusal().folder, dir / "file/Pictures");
  EXPECT_EQ(underFile.refusal().reason, "cannot be made (Not a directory)");
  platform::DesktopStoragePermission isFile(loop, dir / "file", dir / "Documents");
  EXPECT_EQ(ask(isFile), false);
  EXPECT_EQ(isFile.refusal().folder, dir / "file");
  EXPECT_EQ(isFile.refusal().reason, "is a file, not a folder");
}

TEST_F(PermissionTest, DesktopRefusesAReadOnlyFolder) {
  TempFolder dir;
  if (geteuid() == 0) {
    // Root writes into folders without write rights, not into a read-only file system.
    ScratchMount ro(dir / "locked", "ro,size=64k");
    if (!ro.ok()) GTEST_SKIP() << "needs root to mount a read-only tmpfs";
    platform::DesktopStoragePermission locked(loop, ro.path(), dir / "Documents");
    EXPECT_EQ(ask(locked), false);
    EXPECT_EQ(locked.refusal().reason, "cannot hold new files (Read-only file system)");
    return;
  }
  fs::create_directory(dir / "locked");
  // Read and enter rights remain, so the folder can be found and listed, and only making a file in
  // it fails.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  platform::DesktopStoragePermission locked(loop, dir / "locked", dir / "Documents");
  EXPECT_EQ(ask(locked), false);
  EXPECT_EQ(locked.refusal().reason, "cannot hold new files (Permission denied)");
}

TEST_F(PermissionTest, DesktopChecksTheFolderWhenAnsweringNotWhenAsked) {
  TempFolder dir;
  std::ofstream(dir / "Pictures") << "a file for now";
  platform::DesktopStoragePermission p(loop, dir / "Pictures", dir / "Documents");
  std::optional<bool> answer;
  // Accepted although the path is still a file, because a refusal would come only with the answer.
  // Once the file is gone the missing folder can be made, hence the grant.
  ASSERT_TRUE(p.request([&](bool g) { answer = g; }));
  fs::remove(dir / "Pictures");  // the user fixes it before the answer is given
  loop.runDue();
  EXPECT_EQ(answer, true);
}

TEST_F(PermissionTest, DocumentUrlIsAFileUrlInTheDocumentsFolder) {
  platform::DesktopStoragePermission p(loop, "/tmp", "/home/u/My Documents");
  // The space has to be escaped as %20 in a URL, while the slashes stay as separators.
  EXPECT_EQ(p.documentUrl("somefile.txt"), "file:///home/u/My%20Documents/somefile.txt");
  platform::ScriptedStoragePermission s(loop, "/docs");
  EXPECT_EQ(s.documentUrl("somefile.txt"), "file:///docs/somefile.txt");
}

TEST_F(PermissionTest, ScriptedAnswersFollowTheModeAtTheTimeOfAsking) {
  platform::ScriptedStoragePermission p(loop);
  EXPECT_EQ(ask(p), true);  // granted until told otherwise
  ASSERT_TRUE(p.setMode("deny"));
  EXPECT_EQ(ask(p), false);

  // A request put before the mode changes keeps the answer of its time.
  ASSERT_TRUE(p.setMode("grant"));
  std::optional<bool> answer;
  ASSERT_TRUE(p.request([&](bool g) { answer = g; }));
  p.setMode(platform::ScriptedStoragePermission::Mode::Deny);
  loop.runDue();
  EXPECT_EQ(answer, true);

  ASSERT_TRUE(p.setMode("fail"));
  bool called = false;
  // In this mode the request itself is turned down: it returns false and schedules nothing, so
  // moving the clock on brings no callback.
  EXPECT_FALSE(p.request([&](bool) { called = true; }));
  loop.advanceBy(10'000);
  EXPECT_FALSE(called);
  EXPECT_EQ(loop.nextDueMs(), std::nullopt);

  // An unknown word is rejected and leaves the mode as it was.
  EXPECT_FALSE(p.setMode("maybe"));
  EXPECT_EQ(p.mode(), platform::ScriptedStoragePermission::Mode::Fail);
  // Two calls of ask, the request granted before the change and the one turned down: a failed
  // request counts too.
  EXPECT_EQ(p.requests(), 4);
}

}  // namespace

// The kept doll on disk: the newest record wins however many come close together, what is
// still waiting is written when the app ends, the next run reads it, and a folder that cannot
// be written is said on the next step, never thrown; a pool busy elsewhere holds none of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "engine/worker_pool.h"
#include "platform/desktop/desktop_kept_doll.h"
#include "platform/desktop/desktop_picture_folder.h"
#include "recording_debug_log.h"
#include "temp_folder.h"

namespace {

std::string text(const std::string& f) {
  std::stringstream s;
  s << std::ifstream(f).rdbuf();
  return s.str();
}

TEST(KeptDoll, TheNewestOfABurstIsWrittenAndReadByTheNextRun) {
  TempFolder dir;
  platform::RecordingDebugLog log;
  const std::string folder = dir / "data" + "/deeper";
  {
    platform::DesktopKeptDoll kept(folder, log);
    EXPECT_FALSE(kept.lastRun());
    for (int i = 0; i < 200; ++i) kept.keep("{\"step\":" + std::to_string(i) + "}");
    kept.flush();
    EXPECT_EQ(text(folder + "/lastdoll.json"), "{\"step\":199}");
    // A burst is gathered: far fewer writes than steps.
    EXPECT_LT(kept.writes(), 10u);
    kept.keep("{\"step\":\"last\"}");  // waiting when the app ends
  }
  platform::DesktopKeptDoll next(folder, log);
  ASSERT_TRUE(next.lastRun());
  EXPECT_EQ(*next.lastRun(), "{\"step\":\"last\"}");
  EXPECT_TRUE(log.lines().empty());
  for (const auto& e : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(e.path().filename(), "lastdoll.json") << "a temporary file was left";
}

TEST(KeptDoll, AFolderThatCannotBeWrittenIsSaidOnTheNextStep) {
  TempFolder dir;
  std::ofstream(dir / "file") << "a file where the folder should be";
  platform::RecordingDebugLog log;
  platform::DesktopKeptDoll kept(dir / "file", log);
  kept.keep("{}");
  kept.flush();
  kept.keep("{}");
  kept.flush();
  EXPECT_GE(log.countContaining("last doll not kept: "), 1u);
}

TEST(PictureFolder, NewestFirstPicturesOnlyAndAFailedTrashSaysWhy) {
  TempFolder dir;
  namespace fs = std::filesystem;
  const auto now = fs::file_time_type::clock::now();
  const char* names[] = {"b.png", "a.png", "c.png", "notes.txt", ".hidden.png"};
  int age = 0;
  for (const char* n : names) {
    std::ofstream(dir / n) << "x";
    fs::last_write_time(dir / n, now - std::chrono::minutes(++age));
  }
  fs::last_write_time(dir / "c.png", now - std::chrono::minutes(1));  // as new as b.png
  fs::create_directories(dir / "folder.png");
  platform::DesktopPictureFolder folder(dir.path());
  std::vector<std::string> got;
  for (const auto& e : folder.pictures()) got.push_back(fs::path(e.path).filename().string());
  EXPECT_EQ(got, (std::vector<std::string>{"c.png", "b.png", "a.png"}));
  EXPECT_TRUE(platform::DesktopPictureFolder(dir / "none").pictures().empty());
  EXPECT_FALSE(folder.trash(dir / "missing.png").empty());
}

}  // namespace

// Every pool thread held by a long task (a zoom drawn ahead): a flush and the end still write
// at once, on the calling thread, and the next run reads the last step.
TEST(KeptDoll, AFlushDoesNotWaitForAPoolBusyWithALongDraw) {
  TempFolder dir;
  platform::RecordingDebugLog log;
  engine::WorkerPool& pool = engine::WorkerPool::shared();
  std::mutex m;
  std::condition_variable go;
  bool released = false;
  for (std::size_t i = 0; i < pool.threadCount(); ++i)
    pool.post([&] {
      std::unique_lock lock(m);
      go.wait(lock, [&] { return released; });
    });
  {
    platform::DesktopKeptDoll kept(dir.path(), log);
    kept.keep("{\"step\":1}");
    kept.flush();
    EXPECT_EQ(text(dir / "lastdoll.json"), "{\"step\":1}");
    kept.keep("{\"step\":2}");
  }
  EXPECT_EQ(text(dir / "lastdoll.json"), "{\"step\":2}");
  {
    std::lock_guard lock(m);
    released = true;
  }
  go.notify_all();
}

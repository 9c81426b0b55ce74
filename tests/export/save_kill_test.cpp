// A kill in the middle of saving leaves, under a picture's name, a whole picture or nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "golden.h"
#include "run_app.h"

// Starts the real program headless on a script of sixty saves, ends it with SIGKILL at eight
// different moments, and then decodes whatever its pictures folder holds. The script is shared,
// but each round has its own pictures and data folders, so what one killed run leaves behind
// cannot reach the next. Whole pictures are counted across the rounds, and that total is checked
// last.
extern char** environ;

namespace fs = std::filesystem;

namespace {

TEST(SaveKilled, LeavesWholePicturesOrNone) {
  const fs::path dir = scratchDir("save-kill");
  std::string script = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";
  for (int i = 0; i < 60; ++i) script += "tap Savepicbutton\nwait 1\n";
  std::ofstream(dir / "script.txt") << script;
  int whole = 0;
  // Kills at spread moments after the first picture is in place, amid the following writes
  // (the build's speed does not matter: the clock starts when the writing does).
  for (int delayMs : {0, 3, 7, 13, 25, 40, 70, 120}) {
    const fs::path pics = dir / ("pictures-" + std::to_string(delayMs));
    const std::string bin = DOLLMAKER_BIN, art = DOLL_ART_DIR "/dollmaker.svg",
                      scriptArg = (dir / "script.txt").string(), picsArg = pics.string(),
                      dataArg = (dir / ("data-" + std::to_string(delayMs))).string();
    // These pointers borrow from the strings above, so those must stay alive and unchanged until
    // posix_spawn returns. The closing nullptr marks the end of the list.
    std::vector<const char*> argv = {bin.c_str(),     "--headless",      "--size",
                                     "1080x1920",     "--art",           art.c_str(),
                                     "--script",      scriptArg.c_str(), "--pictures-dir",
                                     picsArg.c_str(), "--data-dir",      dataArg.c_str(),
                                     nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(
        posix_spawn(&pid, bin.c_str(), &actions, nullptr, const_cast<char**>(argv.data()), environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    std::error_code ec;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Looks every half millisecond for the first entry in the folder; the sixty-second limit keeps
    // a run that never writes from hanging the test.
    while (std::chrono::steady_clock::now() < giveUp &&
           (!fs::is_directory(pics, ec) || fs::is_empty(pics, ec)))
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(pid, SIGKILL);
    // Waiting for the process to end before listing the folder means nothing can still be writing
    // there while the pictures are read.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // True only for a death by signal. A run that got through its script and exited by itself
    // would have tested no interrupted save.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill (" << delayMs << " ms)";
    if (!fs::is_directory(pics, ec)) continue;
    for (const auto& e : fs::directory_iterator(pics)) {
      const std::string name = e.path().filename().string();
      EXPECT_EQ(name.rfind("dollmaker-", 0), 0u) << "only pictures in the folder: " << name;
      RgbaImage img;
      EXPECT_TRUE(readPng(e.path(), img))
          << "a whole picture: " << name << " (kill after " << delayMs << " ms)";
      ++whole;
    }
  }
  // Without this total the test would pass on empty folders, because the loop over the files would
  // have nothing to check. Eight is one picture for each delay.
  EXPECT_GE(whole, 8);
  fs::remove_all(dir);
}

}  // namespace

// All of the app's threaded work runs on the worker pool's threads: a headless run that keeps
// the doll, draws, zooms, saves and exports starts no thread of its own. The threads are read
// from /proc/self/task after every command, so one kept for a unit's whole life shows.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "engine/worker_pool.h"
#include "frontend/app_host.h"
#include "frontend/script.h"

namespace {

namespace fs = std::filesystem;

// The process's threads now, with their names (what a stray one is shows in its name).
std::map<long, std::string> threadsNow() {
  std::map<long, std::string> ids;
  for (const auto& e : fs::directory_iterator("/proc/self/task")) {
    std::ifstream comm(e.path() / "comm");
    std::string name;
    std::getline(comm, name);
    ids.emplace(std::stol(e.path().filename()), name);
  }
  return ids;
}

// The pool's threads, each made to take one part of a batch that holds every part until all
// have come: no thread can take two.
std::set<long> poolThreads() {
  engine::WorkerPool& pool = engine::WorkerPool::shared();
  const std::size_t parts = pool.threadCount() + 1;
  std::mutex m;
  std::condition_variable all;
  std::set<long> ids;
  pool.run(parts, [&](std::size_t) {
    std::unique_lock lock(m);
    ids.insert(static_cast<long>(::syscall(SYS_gettid)));
    all.notify_all();
    all.wait(lock, [&] { return ids.size() == parts; });
  });
  ids.erase(static_cast<long>(::syscall(SYS_gettid)));
  return ids;
}

// Plays a run that keeps the doll, draws, zooms, saves and exports, in `dir`; the threads seen
// after each command.
std::map<long, std::string> playRun(const fs::path& dir) {
  frontend::Options o;
  o.headless = true;
  o.width = 1280;
  o.height = 800;
  o.dataDir = (dir / "data").string();
  o.picturesDir = (dir / "pictures").string();
  o.artFile = DOLL_ART_DIR "/dollmaker.svg";
  std::map<long, std::string> seen = threadsNow();
  frontend::AppHost host(o, std::make_unique<engine::VirtualClock>());
  host.start();
  std::ostringstream out;
  frontend::ScriptRunner runner(host, out);
  std::istringstream script(
      "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n"
      "random 0.42 0.13 0.88 0.27 0.64 0.05 0.71 0.36\n"
      "tap Randomitembuttonlandscape\ntap areyousureboxyes\nwait 400\n"
      "tap Nosebutton3\nwait 10\ntap Nosebutton2\nwait 400\n"
      "permission grant\nphotos supported\ntap Savepicbuttonlandscape\nwait 1000\n"
      "tap zoombuttonlandscape\nwait 500\ntap zoombuttonlandscape\nwait 500\n"
      "export 2048 on\nexport 300 off\nwait 1000\n");
  for (const frontend::ScriptCommand& cmd : frontend::parseScript(script)) {
    std::optional<std::int64_t> ms;
    try {
      ms = runner.run(cmd);
    } catch (const frontend::ScriptError& e) {
      ADD_FAILURE() << frontend::errorLine(e) << "\n" << out.str();
      return seen;
    }
    if (ms) {
      host.settle();
      host.loop().advanceBy(*ms);
    }
    host.loop().runDue();
    seen.merge(threadsNow());
  }
  host.finishBackgroundWork();
  seen.merge(threadsNow());
  return seen;
}

std::size_t picturesIn(const fs::path& folder) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".png";
  return n;
}

TEST(PoolThreads, AHeadlessRunThatSavesExportsKeepsAndDrawsUsesThePoolOnly) {
  const fs::path dir =
      fs::temp_directory_path() / ("dollmaker-pool-threads-" + std::to_string(::getpid()));
  // Pango starts short threads of its own once per thread's font map (fontconfig's start and
  // sort): a first run meets them, the second must start none at all.
  playRun(dir / "first");
  const std::map<long, std::string> seen = playRun(dir / "second");
  const std::set<long> pool = poolThreads();
  EXPECT_FALSE(pool.empty());
  const long self = static_cast<long>(::syscall(SYS_gettid));
  for (const auto& [id, name] : seen)
    EXPECT_TRUE(id == self || pool.count(id))
        << "thread " << id << " (" << name << ") is not the pool's";
  EXPECT_EQ(picturesIn(dir / "second" / "pictures"), 3u) << "the save and both exports";
  EXPECT_TRUE(fs::exists(dir / "second" / "data" / "lastdoll.json"));
  fs::remove_all(dir);
}

}  // namespace

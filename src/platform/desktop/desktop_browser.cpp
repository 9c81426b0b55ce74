#include "platform/desktop/desktop_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform {

// What the waiting threads reach: the loop, for as long as the browser lives.
struct DesktopBrowser::Shared {
  std::mutex mutex;
  engine::EventLoop* loop = nullptr;
  DebugLog* log = nullptr;
};

DesktopBrowser::DesktopBrowser(engine::EventLoop& loop, DebugLog& log, std::string_view siteUrl)
    : shared_(std::make_shared<Shared>()), log_(log), site_(normalizedSiteUrl(siteUrl)) {
  shared_->loop = &loop;
  shared_->log = &log;
}

DesktopBrowser::~DesktopBrowser() {
  // Waits for a thread that is just posting; later ones find no loop and drop their report.
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->loop = nullptr;
}

void DesktopBrowser::open(std::string_view url) {
  std::string u(url);
  if (!isWebUrl(u)) {
    log_.line("browser: not opening '" + u + "': not an http or https address");
    return;
  }
  const char* argv[] = {"xdg-open", u.c_str(), nullptr};
  pid_t pid = 0;
  int err =
      posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (err != 0) {
    log_.line("browser: cannot open " + u + ": cannot start xdg-open: " + std::strerror(err));
    return;
  }
  // The opener may take a while (it can start the browser first): wait for it elsewhere.
  // A thread of its own, not the pool's: waitpid blocks for as long as the opener runs.
  std::thread([pid, u, shared = shared_] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::string problem;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      problem = "xdg-open failed with exit code " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
      problem = "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status));
    if (problem.empty()) return;
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (!shared->loop) return;
    DebugLog* log = shared->log;
    std::string line = "browser: cannot open " + u + ": " + problem;
    shared->loop->postFromAnyThread([log, line] { log->line(line); });
  }).detach();
}

}  // namespace platform

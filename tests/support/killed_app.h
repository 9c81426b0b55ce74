#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// The real program headless on a live script from a pipe, ended by SIGKILL once it has
// printed a line: what a crash or kill -9 leaves on disk is then there to check.
inline bool runAndKill(const std::string& script, const std::string& args,
                       const std::filesystem::path& dir, const std::string& untilLine) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path out = dir / "out.txt";
  std::string cmd = std::string("exec '") + DOLLMAKER_BIN + "' --data-dir '" +
                    (dir / "data").string() + "' --pictures-dir '" + (dir / "pictures").string() +
                    "' --headless --script - " + args + " >'" + out.string() + "' 2>/dev/null";
  int in[2];
  if (::pipe(in) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::close(in[0]);
    ::close(in[1]);
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  if (pid < 0) return false;
  (void)!::write(in[1], script.data(), script.size());
  bool seen = false;
  // The pipe stays open: the program waits for more, as a running app does, until killed.
  for (int i = 0; i < 400 && !seen; ++i) {
    std::stringstream s;
    s << std::ifstream(out).rdbuf();
    seen = s.str().find(untilLine) != std::string::npos;
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(in[1]);
  return seen && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

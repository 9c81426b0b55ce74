#pragma once

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Runs the real program headless on a script and collects what it printed.
struct AppRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // standard output, one JSON object each
  std::string errors;              // standard error

  bool has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  // The lines that are not debug-log lines.
  std::vector<std::string> outputs() const {
    std::vector<std::string> o;
    for (const auto& l : lines)
      if (l.rfind("{\"log\":", 0) != 0) o.push_back(l);
    return o;
  }
  // Every debug-log line, in order.
  std::vector<std::string> allLogs() const {
    std::vector<std::string> o;
    for (const auto& l : lines)
      if (l.rfind("{\"log\":", 0) == 0) o.push_back(l.substr(8, l.size() - 10));
    return o;
  }
  // The debug-log lines without the file-reference lines that the two tool bars write at
  // every editor start.
  std::vector<std::string> logs() const {
    std::vector<std::string> o;
    for (auto& l : allLogs())
      if (l.rfind("url_txt:", 0) != 0) o.push_back(l);
    return o;
  }
  // The first line that starts with `prefix`.
  std::string line(const std::string& prefix) const {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return l;
    return {};
  }
};

// A folder of this test process's own: the first call for a name empties what an earlier
// process of the same id may have left (a consent record there would change the run).
inline std::filesystem::path scratchDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() /
           ("dollmaker-test-" + name + "-" + std::to_string(::getpid()));
  static std::set<std::string> made;
  if (made.insert(d.string()).second) {
    std::error_code ignored;
    std::filesystem::remove_all(d, ignored);
  }
  std::filesystem::create_directories(d);
  return d;
}

inline AppRun runApp(const std::string& script, const std::string& args,
                     const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  auto scriptFile = dir / "script.txt", outFile = dir / "out.txt", errFile = dir / "err.txt";
  std::ofstream(scriptFile) << script;
  // DOLLMAKER_TEST_ART runs the scenarios on another art file.
  const char* art = std::getenv("DOLLMAKER_TEST_ART");
  std::string artArg = art ? std::string(" --art '") + art + "'" : "";
  // Never the user's own folders: a run that names none keeps its record and pictures here.
  std::string own;
  if (args.find("--data-dir") == std::string::npos)
    own += " --data-dir '" + (dir / "data").string() + "'";
  if (args.find("--pictures-dir") == std::string::npos)
    own += " --pictures-dir '" + (dir / "pictures").string() + "'";
  std::string cmd = std::string("'") + DOLLMAKER_BIN + "'" + artArg + own +
                    " --headless --script '" + scriptFile.string() + "' " + args + " >'" +
                    outFile.string() + "' 2>'" + errFile.string() + "'";
  int status = std::system(cmd.c_str());
  AppRun r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream out(outFile);
  for (std::string l; std::getline(out, l);) r.lines.push_back(l);
  std::stringstream err;
  err << std::ifstream(errFile).rdbuf();
  r.errors = err.str();
  return r;
}

// The line `get NAME` prints when the field holds `value` (JSON text).
inline std::string field(const std::string& name, const std::string& value) {
  return "{\"field\":\"" + name + "\",\"value\":" + value + "}";
}

// A number field of a one-line JSON object such as a dump.
inline double jsonField(const std::string& line, const std::string& key) {
  std::smatch m;
  std::regex re("\"" + key + "\":(-?[0-9.eE+-]+)");
  if (!std::regex_search(line, m, re)) return NAN;
  return std::stod(m[1]);
}

#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

class AppHost;

// One command of a script, as read.
struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

// Reads a script: one command per line, '#' starts a comment. Throws ScriptError.
std::vector<ScriptCommand> parseScript(std::istream& in);

struct ScriptError {
  int line;
  std::string message;  // printed as "script:LINE: MESSAGE"
};

// Runs commands against a running app; every output is one JSON object per line on `out`.
class ScriptRunner {
 public:
  ScriptRunner(AppHost& host, std::ostream& out);

  // Runs one command. A `wait` is not run here: its milliseconds are returned, for the caller
  // to advance its clock (virtual headless, real in the window). Throws ScriptError.
  std::optional<std::int64_t> run(const ScriptCommand& cmd);

 private:
  void tap(const ScriptCommand& cmd, bool release);
  std::pair<double, double> touchPoint(const ScriptCommand& cmd, const std::string& name);
  void dump(const ScriptCommand& cmd);
  AppHost& host_;
  std::ostream& out_;
};

// JSON text of a string.
std::string jsonString(const std::string& s);
// Shortest JSON text of a number.
std::string jsonNumber(double v);

}  // namespace frontend

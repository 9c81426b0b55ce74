#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/doll_exchange.h"

namespace engine {
class Node;
class Stage;
}  // namespace engine

namespace frontend {

class AppHost;

// One command of a script, as read.
struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  // Everything after the verb, trimmed: a path may hold spaces.
  std::string rest;
};

// Reads a script: one command per line, '#' starts a comment. Throws ScriptError.
std::vector<ScriptCommand> parseScript(std::istream& in);
// The command on line `number`, or nothing for a blank or comment line.
std::optional<ScriptCommand> parseLine(std::string_view line, int number);

struct ScriptError {
  int line;
  std::string message;  // printed as "script:LINE: MESSAGE"
};

// Argument `index` of `cmd` taken as a file path. A path with a NUL byte, which the system
// would cut short there, is refused (ScriptError): every path of the language comes here.
const std::string& pathArgument(const ScriptCommand& cmd);

// The line a script error prints on standard error, with nothing raw from the script in it.
std::string errorLine(const ScriptError& e);

// Runs commands against a running app; every output is one JSON object per line on `out`.
class ScriptRunner {
 public:
  ScriptRunner(AppHost& host, std::ostream& out);

  // Runs one command. A `wait` is not run here: its milliseconds are returned, for the caller
  // to advance its clock (virtual headless, real in the window). Throws ScriptError.
  std::optional<std::int64_t> run(const ScriptCommand& cmd);

  // One verb of the language: its name, how many arguments it takes and what it does.
  struct Verb {
    std::string_view name;
    std::size_t minArgs, maxArgs;
    std::string_view usage;
    std::optional<std::int64_t> (ScriptRunner::*run)(const ScriptCommand&);
  };

 private:
  static const Verb* verb(std::string_view name);
  std::optional<std::int64_t> tapVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> pressVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> resizeVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> waitVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> adsVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> randomVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> permissionVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> photosVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> locateVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> dumpVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> getVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> captureVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> keyVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> openVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> pasteVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> exportVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> clipboardVerb(const ScriptCommand& cmd);
  std::optional<std::int64_t> typeVerb(const ScriptCommand& cmd);

  engine::Node* findNode(const ScriptCommand& cmd, const std::string& name);
  void touch(const ScriptCommand& cmd, bool release);
  std::pair<double, double> touchPoint(const ScriptCommand& cmd, const std::string& name);
  AppHost& host_;
  std::ostream& out_;
};

// The point a tap on `node` uses: the centre of its part on the screen, or, when something
// covers that, the first point of a grid over it that the real hit test takes to the node.
// Nothing when no point reaches it.
std::optional<std::pair<double, double>> reachingPoint(engine::Stage& stage, engine::Node& node);

// What `open` (and a file dropped on the window) prints: {"open":FILE,"ok":true}, or with
// "ok":false and the "error".
std::string openLine(const std::string& file, const app::DollExchange::Outcome& outcome);

// JSON text of a string.
std::string jsonString(const std::string& s);
// Shortest JSON text of a number.
std::string jsonNumber(double v);

}  // namespace frontend

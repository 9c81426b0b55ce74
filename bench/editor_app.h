#pragma once

// The real app and art, headless at 1080x1920, on the editor screen with its first frame
// drawn: what the benchmarks that time taps on the editor start from.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/clock.h"
#include "frontend/app_host.h"
#include "frontend/script.h"
#include "memory/idle_memory.h"

namespace bench {

// Script lines run as a headless run would, each wait advancing the virtual clock; what they
// print goes to `out` when given.
inline void runScript(frontend::AppHost& host, const std::string& script,
                      std::ostream* printed = nullptr) {
  std::istringstream in(script);
  std::ostringstream out;
  frontend::ScriptRunner runner(host, printed ? *printed : out);
  try {
    for (const auto& c : frontend::parseScript(in)) {
      if (auto ms = runner.run(c)) host.loop().advanceBy(*ms);
      host.loop().runDue();
    }
  } catch (const frontend::ScriptError& e) {
    throw std::runtime_error("bench script line " + std::to_string(e.line) + ": " + e.message);
  }
}

// A `random` script line for the next whole-doll draws: the i-th of three lists that cycle,
// so a Random items tap meets each doll again every third time.
inline std::string cycledRandomDraws(int i) {
  const char* draws[] = {"0.1", "0.5", "0.9"};
  std::string s = "random";
  for (int k = 0; k < 30; ++k) s += std::string(" ") + draws[(i + k) % 3];
  return s + "\n";
}

class EditorApp {
 public:
  std::unique_ptr<frontend::AppHost> host;

  // `tag` names its scratch folders, which are of this process: two runs at once must not
  // share a consent record.
  explicit EditorApp(const char* tag, int width = 1080, int height = 1920) : tag_(tag) {
    frontend::Options o;
    o.width = width;
    o.height = height;
    o.headless = true;
    o.seed = 7;
    o.seedGiven = true;
    // A fresh consent record each time: the script answers the consent question.
    std::filesystem::remove_all(scratch("data"));
    o.dataDir = scratch("data").string();
    o.picturesDir = scratch("pictures").string();
    o.artFile = DOLL_ART_DIR "/dollmaker.svg";
    host = std::make_unique<frontend::AppHost>(o, std::make_unique<engine::VirtualClock>());
    host->start();
    host->loop().runDue();
    run("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n");
    host->frame();
  }
  ~EditorApp() {
    host.reset();
    std::filesystem::remove_all(scratch("data"));
    std::filesystem::remove_all(scratch("pictures"));
  }
  EditorApp(const EditorApp&) = delete;
  EditorApp& operator=(const EditorApp&) = delete;

  void run(const std::string& script) { runScript(*host, script); }
  // What the app does while the user pauses between taps, as a window does when it goes idle.
  void idle() { memory::goneIdle(host->renderer()); }
  // Where a tap reaches the node, in screen pixels, as the script's `locate` says.
  struct Point {
    double x, y;
  };
  Point locate(const char* name) {
    std::ostringstream out;
    runScript(*host, std::string("locate ") + name + "\n", &out);
    const std::string s = out.str();
    const auto x = s.find("\"screenX\":"), y = s.find("\"screenY\":");
    if (x == std::string::npos || y == std::string::npos)
      throw std::runtime_error(std::string("no place for ") + name);
    return {std::stod(s.substr(x + 10)), std::stod(s.substr(y + 10))};
  }
  // A tap as the window makes it: pressed and released at the point, the hit test finding the
  // button, then the events due.
  void tap(Point p) {
    host->stage().pointerDown(p.x, p.y);
    host->stage().pointerUp(p.x, p.y);
    host->loop().runDue();
  }
  engine::Node& node(const char* name) {
    engine::Node* n = host->stage().root().find(name);
    if (!n) throw std::runtime_error(std::string("no node ") + name);
    return *n;
  }

 private:
  std::filesystem::path scratch(const char* what) const {
    return std::filesystem::temp_directory_path() /
           ("dollmaker-bench-" + std::string(tag_) + "-" + std::to_string(::getpid()) + "-" + what);
  }
  const char* tag_;
};

}  // namespace bench

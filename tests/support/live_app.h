#pragma once

// The real app in this process, headless on the shipped art (or DOLLMAKER_TEST_ART), on the
// editor screen without ads, driven by script lines. Item pages turn the colour panel to their
// page when they appear; `page(n)` does that step here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "doll/slot_groups.h"
#include "engine/clock.h"
#include "frontend/app_host.h"
#include "frontend/script.h"

namespace livetest {

inline frontend::Options liveOptions(int w, int h, unsigned seed,
                                     const std::filesystem::path& dir) {
  frontend::Options o;
  o.width = w;
  o.height = h;
  o.headless = true;
  o.seed = seed;
  o.seedGiven = true;
  o.artFile = DOLL_ART_DIR "/dollmaker.svg";
  if (const char* art = std::getenv("DOLLMAKER_TEST_ART")) o.artFile = art;
  o.dataDir = (dir / "data").string();
  o.picturesDir = (dir / "pictures").string();
  return o;
}

// Removed after the app is gone: the app's own writer threads finish into it while it closes.
struct LiveDir {
  std::filesystem::path path;
  ~LiveDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

struct LiveApp {
  LiveDir scratch;
  std::filesystem::path& dir = scratch.path;
  frontend::AppHost host;
  std::ostringstream out;
  frontend::ScriptRunner runner{host, out};

  explicit LiveApp(int w = 1280, int h = 800, unsigned seed = 1)
      : scratch{std::filesystem::temp_directory_path() /
                ("dollmaker-live-" + std::to_string(::getpid()))},
        host(liveOptions(w, h, seed, dir), std::make_unique<engine::VirtualClock>()) {
    host.start();
    run("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250");
  }

  // Runs script lines; returns what they printed. A script error fails the test.
  std::string run(const std::string& script) {
    std::istringstream in(script);
    out.str("");
    for (const auto& c : frontend::parseScript(in)) {
      try {
        if (auto ms = runner.run(c)) {
          host.settle();
          host.loop().advanceBy(*ms);
        }
        host.loop().runDue();
      } catch (const frontend::ScriptError& e) {
        ADD_FAILURE() << "script: " << c.verb << (c.args.empty() ? "" : " " + c.args[0]) << ": "
                      << e.message;
      }
    }
    host.stage().flushRetired();
    return out.str();
  }
  engine::Node& node(const std::string& name) {
    engine::Node* n = host.stage().root().find(name);
    if (!n) throw std::runtime_error("no node " + name);
    return *n;
  }
  engine::Node& panel() { return node("Panels2color"); }
  void page(int n) {
    panel().gotoPage(n);
    host.stage().flushRetired();
  }
  int code() { return host.app().colorPanel().colorselection().value_or(-1); }
  engine::ColorTransform tint(std::string_view slot) {
    return host.app().context().doll().tint(slot);
  }
  // Every tinted slot's tint, by name.
  std::map<std::string, engine::ColorTransform> tints() {
    std::map<std::string, engine::ColorTransform> m;
    for (const auto& g : doll::slotGroups())
      for (auto s : g.members) m[std::string(s)] = tint(s);
    return m;
  }
};

// The slots whose tint differs between two snapshots.
inline std::vector<std::string> changed(const std::map<std::string, engine::ColorTransform>& a,
                                        const std::map<std::string, engine::ColorTransform>& b) {
  std::vector<std::string> out;
  for (const auto& [k, v] : a)
    if (b.at(k) != v) out.push_back(k);
  return out;
}

}  // namespace livetest

#include <iostream>

#include "frontend/app_host.h"
#include "frontend/run.h"
#include "frontend/script.h"
#include "frontend/script_reader.h"
#include "memory/idle_memory.h"

namespace frontend {
namespace {

// A wait this long counts as the app going idle.
constexpr std::int64_t kIdleMs = 50;

}  // namespace

int runHeadless(const Options& options) {
  // Opened first: a script that cannot be read starts nothing.
  std::unique_ptr<ScriptReader> reader;
  if (options.script) {
    reader = ScriptReader::open(*options.script);
    if (!reader) return 2;
  }

  AppHost host(options, std::make_unique<engine::VirtualClock>());
  host.setLogListener([](const std::string& line) {
    std::cout << "{\"log\":" << jsonString(line) << "}\n" << std::flush;
  });
  host.start();
  ScriptRunner runner(host, std::cout);
  // Each command runs as soon as its line is read: output comes while input still does.
  try {
    while (reader) {
      auto cmd = reader->next();
      if (!cmd) break;
      const auto ms = runner.run(*cmd);
      if (ms) {
        host.settle();
        host.loop().advanceBy(*ms);
      }
      host.loop().runDue();
      // A wait is the app left idle, as a window would be.
      if (ms && *ms >= kIdleMs) memory::goneIdle(host.renderer());
      // Ctrl+Q: the run ends here, once the pictures being written are whole.
      if (host.quitRequested()) {
        host.finishBackgroundWork();
        break;
      }
    }
  } catch (const ScriptError& e) {
    std::cout << std::flush;
    std::cerr << errorLine(e) << "\n";
    return 2;
  }
  return 0;
}

}  // namespace frontend

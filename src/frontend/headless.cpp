#include <iostream>

#include "frontend/app_host.h"
#include "frontend/run.h"
#include "frontend/script.h"

namespace frontend {

int runHeadless(const Options& options) {
  std::vector<ScriptCommand> commands;
  if (options.script) {
    auto loaded = loadScript(*options.script);
    if (!loaded) return 2;
    commands = std::move(*loaded);
  }

  AppHost host(options, std::make_unique<engine::VirtualClock>());
  host.setLogListener([](const std::string& line) {
    std::cout << "{\"log\":" << jsonString(line) << "}\n" << std::flush;
  });
  host.start();
  ScriptRunner runner(host, std::cout);
  for (const auto& cmd : commands) {
    try {
      if (auto ms = runner.run(cmd)) {
        host.settle();
        host.loop().advanceBy(*ms);
      }
      host.loop().runDue();
    } catch (const ScriptError& e) {
      std::cout << std::flush;
      std::cerr << errorLine(e) << "\n";
      return 2;
    }
  }
  return 0;
}

}  // namespace frontend

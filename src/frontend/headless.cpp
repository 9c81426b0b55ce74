#include <fstream>
#include <iostream>
#include <sstream>

#include "frontend/app_host.h"
#include "frontend/run.h"
#include "frontend/script.h"

namespace frontend {

int runHeadless(const Options& options) {
  std::vector<ScriptCommand> commands;
  try {
    if (options.script && *options.script != "-") {
      std::ifstream in(*options.script);
      if (!in) {
        std::cerr << "dollmaker: cannot read script '" << *options.script << "'\n";
        return 2;
      }
      commands = parseScript(in);
    } else if (options.script) {
      commands = parseScript(std::cin);
    }
  } catch (const ScriptError& e) {
    std::cerr << "script:" << e.line << ": " << e.message << "\n";
    return 2;
  }

  AppHost host(options, std::make_unique<engine::VirtualClock>());
  host.setLogListener([](const std::string& line) {
    std::cout << "{\"log\":" << jsonString(line) << "}\n" << std::flush;
  });
  host.start();
  ScriptRunner runner(host, std::cout);
  for (const auto& cmd : commands) {
    try {
      if (auto ms = runner.run(cmd)) host.loop().advanceBy(*ms);
      host.loop().runDue();
    } catch (const ScriptError& e) {
      std::cout << std::flush;
      std::cerr << "script:" << e.line << ": " << e.message << "\n";
      return 2;
    }
  }
  return 0;
}

}  // namespace frontend

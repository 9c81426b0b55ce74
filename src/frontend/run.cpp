#include "frontend/run.h"

#include <iostream>

#include "art/load_error.h"
#include "frontend/options.h"

namespace frontend {

int run(const std::vector<std::string>& args, const std::string& defaultArtFile,
        const std::string& version) {
  ParseResult parsed = parseOptions(args, defaultArtFile);
  if (!parsed.error.empty()) {
    std::cerr << "dollmaker: " << parsed.error << "\n";
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::cout << usage();
    return 0;
  }
  if (o.version) {
    std::cout << "dollmaker " << version << "\n";
    return 0;
  }
  try {
    if (o.monkey) return runMonkey(o);
    return o.headless ? runHeadless(o) : runWindow(o);
  } catch (const art::LoadError& e) {
    std::cerr << "dollmaker: broken art: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "dollmaker: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace frontend

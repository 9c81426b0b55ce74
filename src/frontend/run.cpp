/*
 * Decides what one start of the program does and turns the outcome into an exit code. Help and
 * version answer before the art is looked for; after that one mode runs inside the try block. Bad
 * options give 2, missing art or a caught exception 1, and a mode's own result is returned
 * unchanged.
 */
#include "frontend/run.h"

#include <csignal>
#include <filesystem>
#include <iostream>

#include "art/load_error.h"
#include "frontend/export_command.h"
#include "frontend/options.h"
#include "platform/text_safety.h"

namespace frontend {

int run(const std::vector<std::string>& args, const std::string& defaultArtFile,
        const std::string& version) {
  // A file-size limit (ulimit -f) fails the write with EFBIG, reported like a full disk,
  // instead of killing the app.
  std::signal(SIGXFSZ, SIG_IGN);
  ParseResult parsed = parseOptions(args, defaultArtFile);
  if (!parsed.error.empty()) {
    std::cerr << "dollmaker: " << platform::printable(parsed.error) << "\n";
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
  // The error_code form does not throw for a path that cannot be examined, which matters as this
  // check stands outside the try block.
  if (std::error_code ec; !std::filesystem::exists(o.artFile, ec)) {
    std::cerr << "dollmaker: no art at " << platform::printable(o.artFile)
              << (o.artFile == defaultArtFile ? " (the app looks in share/dollmaker/ beside its "
                                                "own folder; --art FILE names another)\n"
                                              : "\n");
    return 1;
  }
  try {
    // Export wins over random play, and both win over the headless flag.
    if (o.exportTo) return runExport(o);
    if (o.monkey) return runMonkey(o);
    return o.headless ? runHeadless(o) : runWindow(o);
  } catch (const art::LoadError& e) {
    std::cerr << "dollmaker: broken art: " << platform::printable(e.what()) << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "dollmaker: " << platform::printable(e.what()) << "\n";
    return 1;
  }
}

}  // namespace frontend

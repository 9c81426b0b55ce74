/*
 * Sets up process memory before the frontend runs and allocates.
 */
#include <string>
#include <vector>

#include "frontend/install_layout.h"
#include "frontend/run.h"
#include "memory/memory_settings.h"

int main(int argc, char** argv) {
  memory::applyMemorySettings();
  std::vector<std::string> args(argv + 1, argv + argc);
  // args leaves out the program name; the result becomes the exit code.
  return frontend::run(args, frontend::defaultArtFile(), DOLL_VERSION);
}

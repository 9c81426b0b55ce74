/*
 * Applies the memory settings before anything else, then runs the frontend with the arguments
 * after the program name.
 */
#include <string>
#include <vector>

#include "frontend/install_layout.h"
#include "frontend/memory_settings.h"
#include "frontend/run.h"

int main(int argc, char** argv) {
  frontend::applyMemorySettings();
  std::vector<std::string> args(argv + 1, argv + argc);
  return frontend::run(args, frontend::defaultArtFile(), DOLL_VERSION);
}

#include <string>
#include <vector>

#include "frontend/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return frontend::run(args, DOLL_ART_DIR "/dollmaker.svg", DOLL_VERSION);
}

#include "app/App.h"

#include <CLI/CLI.hpp>

#include "engine/core/Runtime.h"

namespace app {

int Main(int argc, char** argv) {
  CLI::App cli{"mergedrop: drop pieces, merge equal ones, reach the biggest size"};
  int frames = 0;
  cli.add_option("--frames", frames, "Frames to run");
  CLI11_PARSE(cli, argc, argv);
  engine::Runtime runtime;
  for (int i = 0; i < frames; ++i) runtime.RunFrame(1.0f / 60.0f);
  return 0;
}

}  // namespace app

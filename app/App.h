#pragma once
#include <string>

namespace app {
// Parses the command line and runs the game, a headless run or a store command; returns the
// process exit code (0 ok, 1 runtime failure, 2 bad command line, script or content, 3 a
// scripted expectation that did not hold).
int Main(int argc, char** argv);

// Checks a scenario script as a run on a `width` x `height` screen would, running nothing;
// false with "line N: reason" in `error`.
bool CheckScript(const std::string& text, int width, int height, std::string& error);
}  // namespace app

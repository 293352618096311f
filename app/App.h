#pragma once

namespace app {
// Parses the command line and runs the game, a headless run or a store command; returns the
// process exit code (0 ok, 1 runtime failure, 2 bad command line, script or content, 3 a
// scripted expectation that did not hold).
int Main(int argc, char** argv);
}  // namespace app

#pragma once
// `mergedrop pieces-sheet PATH`: every piece set of the content, one row each, its thirteen sizes
// left to right, painted as the game paints them and saved as one PNG.
#include <string>

namespace app {

// Exit code: 0 written, 1 the file could not be written, 2 the content could not be read.
int WritePieceSheet(const std::string& path);

}  // namespace app

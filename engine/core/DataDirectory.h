#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps its files: $XDG_DATA_HOME/mergedrop, or ~/.local/share/mergedrop.
std::filesystem::path DataDirectory();

}  // namespace engine

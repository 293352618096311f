#pragma once
// PNG files of RGBA pixels (screenshots).
#include <cstdint>
#include <string>
#include <vector>

namespace backends {

// `rgba` holds rows from the top down; false, with a logged error, when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace backends

/*
 * Checks that a pixel buffer matches its stated size, makes the target's folders and encodes the
 * buffer as an RGBA PNG, logging how it went.
 */
#include "backends/gl/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace backends {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    engine::Log::Error("cannot save screenshot {}: the frame is {}x{} with {} bytes", path, width, height, rgba.size());
    return false;
  }
  // Passing an error code keeps create_directories from throwing; its value is not read, because a
  // folder that could not be made shows up as a failed write below.
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    engine::Log::Error("cannot save screenshot {}: the file cannot be written", path);
    return false;
  }
  engine::Log::Info("screenshot saved to {} ({}x{})", path, width, height);
  return true;
}

}  // namespace backends

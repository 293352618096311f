#pragma once
// An RGBA8 image shared by sprites and materials. Generated-art code or a backend fills the
// pixels; every change bumps `version` so a backend knows when to upload it again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
 public:
  // A fully transparent image. Its pixels take no memory until they are read or set.
  Texture(std::string name, int width, int height);
  // An image painted the first time its pixels are read, so pictures that are never shown cost
  // nothing; `paint` returns width x height x 4 bytes.
  Texture(std::string name, int width, int height, std::function<std::vector<std::uint8_t>()> paint);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Four bytes a pixel (r, g, b, a), rows from the bottom up.
  const std::vector<std::uint8_t>& pixels() const;
  std::uint64_t version() const { return version_; }

  // Replaces every pixel; a buffer of the wrong size is refused with an error.
  bool SetPixels(std::vector<std::uint8_t> rgba);
  // Coordinates outside the image read its nearest edge pixel.
  Color GetPixel(int x, int y) const;

  // Lets go of the pixels of a painted image once a backend holds its own copy of them; read
  // again, they are painted again, the same. Pixels that were set are kept.
  void ReleasePixels();

 private:
  std::size_t byteCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }

  std::string name_;
  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  // Kept after painting, so released pixels can be painted again.
  std::function<std::vector<std::uint8_t>()> paint_;
  std::uint64_t version_ = 0;
};

}  // namespace engine

/*
 * Holds an image's bytes and makes them on demand: reads go through pixels(), which paints or
 * zero-fills a buffer that is not yet full size. SetPixels swaps in given bytes for good, while
 * ReleasePixels drops only what can be painted again.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Negative sides become 0, so byteCount() never wraps to a huge size.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)) {}

Texture::Texture(std::string name, int width, int height, std::function<std::vector<std::uint8_t>()> paint)
    : Texture(std::move(name), width, height) {
  paint_ = std::move(paint);
}

const std::vector<std::uint8_t>& Texture::pixels() const {
  if (pixels_.size() == byteCount()) return pixels_;
  if (paint_) {
    std::vector<std::uint8_t> painted = paint_();
    if (painted.size() == byteCount()) {
      pixels_ = std::move(painted);
      return pixels_;
    }
    Log::Error("texture {}: painted {} bytes for {}x{} pixels", name_, painted.size(), width_, height_);
  }
  // A painting of the wrong size leaves a transparent image, which later reads return without
  // painting again.
  pixels_.assign(byteCount(), 0);
  return pixels_;
}

bool Texture::SetPixels(std::vector<std::uint8_t> rgba) {
  if (rgba.size() != byteCount()) {
    Log::Error("texture {}: {} bytes given for {}x{} pixels", name_, rgba.size(), width_, height_);
    return false;
  }
  // With the paint function kept, ReleasePixels would discard these bytes and the next read would
  // bring the old picture back.
  paint_ = nullptr;
  pixels_ = std::move(rgba);
  ++version_;
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::vector<std::uint8_t>& rgba = pixels();
  if (rgba.empty()) return Color::Clear();
  const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::ReleasePixels() {
  // Swapping with an empty vector gives the memory back, which clear() need not do. References
  // from pixels() see an empty buffer until the next read.
  if (paint_) std::vector<std::uint8_t>().swap(pixels_);
}

}  // namespace engine

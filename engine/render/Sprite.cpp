/*
 * Replaces a zero or negative pixels-per-unit when a sprite is built, and works out the rectangle
 * drawn around the pivot.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, float pixelsPerUnit, Vec2 pivot)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pixelsPerUnit_(pixelsPerUnit), pivot_(pivot) {
  if (pixelsPerUnit_ <= 0) {
    // Sizes divide by it; a picture still has to show at some size.
    Log::Warning("sprite {}: pixels per unit {} replaced by 100", name_, pixelsPerUnit_);
    pixelsPerUnit_ = 100.0f;
  }
}

// The texture is copied, not moved, because the rectangle's arguments still read it; a null
// texture gives an empty rectangle.
Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, float pixelsPerUnit)
    : Sprite(std::move(name), texture,
             Rect{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
                  texture ? static_cast<float>(texture->height()) : 0.0f},
             pixelsPerUnit) {}

// 200 x 100 pixels at 100 per unit with a centre pivot give {-1, -0.5, 2, 1}.
Rect Sprite::localRect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

}  // namespace engine

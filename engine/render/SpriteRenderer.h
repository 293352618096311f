#pragma once
// Draws a sprite in the plane of its object, tinted by `color`.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Behaviour<SpriteRenderer, Renderer> {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  // Mirror the picture about its pivot.
  bool flipX = false;
  bool flipY = false;

  // The sprite's rectangle carried into the world; a point at the object without a sprite.
  Bounds bounds() const override;
};

}  // namespace engine

/*
 * Gives the world box of a sprite, flips included.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return {transform()->position(), Vec3(0)};
  Rect r = sprite->localRect();
  // From -0.5 with width 2, the mirrored edge is 0.5 - 2 = -1.5.
  if (flipX) r.x = -r.x - r.width;
  if (flipY) r.y = -r.y - r.height;
  return TransformBounds(transform()->localToWorldMatrix(), Bounds::FromMinMax(Vec3(r.min(), 0), Vec3(r.max(), 0)));
}

}  // namespace engine

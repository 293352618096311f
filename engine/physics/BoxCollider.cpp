#include "engine/physics/BoxCollider.h"

namespace engine {

Collider::Shape BoxCollider::LocalShape() const {
  Shape shape;
  Vec2 half = size * 0.5f;
  shape.pointCount = 4;
  shape.points[0] = offset + Vec2(-half.x, -half.y);
  shape.points[1] = offset + Vec2(half.x, -half.y);
  shape.points[2] = offset + Vec2(half.x, half.y);
  shape.points[3] = offset + Vec2(-half.x, half.y);
  return shape;
}

}  // namespace engine

/*
 * Turns a box's size and offset into four corners, used both to build the collider's shape and to
 * tell bit for bit whether a shape taken earlier still holds.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

std::array<Vec2, 4> BoxCollider::Corners() const {
  // With size (2, 1) and offset (1, 0), half is (1, 0.5) and the corners run counter-clockwise:
  // (0, -0.5), (2, -0.5), (2, 0.5), (0, 0.5).
  Vec2 half = size_ * 0.5f;
  Vec2 offset = this->offset();
  return {offset + Vec2(-half.x, -half.y), offset + Vec2(half.x, -half.y), offset + Vec2(half.x, half.y),
          offset + Vec2(-half.x, half.y)};
}

Collider::Shape BoxCollider::LocalShape() const {
  Shape shape;
  std::array<Vec2, 4> corners = Corners();
  shape.pointCount = 4;
  for (size_t i = 0; i < corners.size(); ++i) shape.points[i] = corners[i];
  return shape;
}

bool BoxCollider::LocalShapeIs(const Shape& shape) const {
  // The rest of a box's shape never changes.
  std::array<Vec2, 4> corners = Corners();
  return !shape.isCircle && shape.pointCount == 4 && engine::SameBits(shape.points[0], corners[0]) &&
         engine::SameBits(shape.points[1], corners[1]) && engine::SameBits(shape.points[2], corners[2]) &&
         engine::SameBits(shape.points[3], corners[3]);
}

}  // namespace engine

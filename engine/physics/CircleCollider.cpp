#include "engine/physics/CircleCollider.h"

namespace engine {

Collider::Shape CircleCollider::LocalShape() const {
  Shape shape;
  shape.isCircle = true;
  shape.center = offset();
  shape.radius = radius_;
  return shape;
}

bool CircleCollider::LocalShapeIs(const Shape& shape) const {
  // The rest of a circle's shape never changes.
  return shape.isCircle && engine::SameBits(shape.center, offset()) && engine::SameBits(shape.radius, radius_);
}

}  // namespace engine

#include "engine/physics/CircleCollider.h"

namespace engine {

Collider::Shape CircleCollider::LocalShape() const {
  Shape shape;
  shape.isCircle = true;
  shape.center = offset;
  shape.radius = radius;
  return shape;
}

}  // namespace engine

/*
 * Hands over the polygon's points, shifted by the offset, as a shape.
 */
#include "engine/physics/PolygonCollider.h"

namespace engine {

Collider::Shape PolygonCollider::LocalShape() const {
  Shape shape;
  shape.pointCount = static_cast<int>(points_.size());
  // Points beyond the shape's room are not copied, though pointCount still counts them.
  for (size_t i = 0; i < points_.size() && i < shape.points.size(); ++i) shape.points[i] = offset() + points_[i];
  return shape;
}

}  // namespace engine

#pragma once
// A circle; under a non-uniform scale its radius follows the larger of the x and y scales.
#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Behaviour<CircleCollider, Collider> {
 public:
  float radius = 0.5f;

 protected:
  Shape LocalShape() const override;
  bool LocalShapeIs(const Shape& shape) const override;
};

}  // namespace engine

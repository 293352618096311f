#pragma once
// A circle; under a non-uniform scale its radius follows the larger of the x and y scales.
#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Behaviour<CircleCollider, Collider> {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius) { Set(radius_, radius); }

 protected:
  Shape LocalShape() const override;
  bool LocalShapeIs(const Shape& shape) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine

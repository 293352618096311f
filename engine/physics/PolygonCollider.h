#pragma once
// A convex polygon of 3 to 8 points around the offset (a concave outline counts as its hull).
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class PolygonCollider : public Behaviour<PolygonCollider, Collider> {
 public:
  std::vector<Vec2> points;

 protected:
  Shape LocalShape() const override;
};

}  // namespace engine

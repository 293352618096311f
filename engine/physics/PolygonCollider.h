#pragma once
// A convex polygon of 3 to 8 points around the offset (a concave outline counts as its hull).
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class PolygonCollider : public Behaviour<PolygonCollider, Collider> {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points) { Set(points_, std::move(points)); }

 protected:
  Shape LocalShape() const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace engine

#pragma once
// A rectangle centred on the offset.
#include <array>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
 public:
  Vec2 size{1.0f, 1.0f};

 protected:
  Shape LocalShape() const override;
  bool LocalShapeIs(const Shape& shape) const override;

 private:
  std::array<Vec2, 4> Corners() const;
};

}  // namespace engine

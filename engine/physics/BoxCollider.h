/*
 * Supplies a box outline in the object's own space, which Collider then scales and places in the
 * body's frame.
 */
#pragma once
// A rectangle centred on the offset.
#include <array>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { Set(size_, size); }

 protected:
  Shape LocalShape() const override;
  bool LocalShapeIs(const Shape& shape) const override;

 private:
  std::array<Vec2, 4> Corners() const;

  // Full width and height before the object's scale; Corners halves them.
  Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine

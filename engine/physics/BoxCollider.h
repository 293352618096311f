#pragma once
// A rectangle centred on the offset.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
 public:
  Vec2 size{1.0f, 1.0f};

 protected:
  Shape LocalShape() const override;
};

}  // namespace engine

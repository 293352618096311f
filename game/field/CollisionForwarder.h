#pragma once
// On a sub-part of a piece that has a collider of its own: hands its contacts to the piece.
#include "engine/core/Component.h"

namespace game {

class Fruit;

class CollisionForwarder : public engine::Behaviour<CollisionForwarder> {
 public:
  Fruit* parentFruit = nullptr;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // The other object is this sub-part, lies inside it, or holds it.
  bool ShouldIgnoreCollision(const engine::GameObject* otherObject) const;
};

}  // namespace game

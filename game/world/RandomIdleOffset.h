#pragma once
// Starts the idle animation of its object at a random point (up to two cycles in), so identical
// decorations side by side do not move in step.
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

class RandomIdleOffset : public engine::Behaviour<RandomIdleOffset> {
 public:
  static constexpr float kLatestStart = 2;

  engine::Animator* anim = nullptr;

  void Awake() override;
  void Start() override;
  void VisitReferences(engine::ReferenceMap& map) override;
};

}  // namespace game

#pragma once
// The animation triggers of a decoration group that scene events drive instead of a reveal: the
// same four as an unlockable object's ("ScaleUp", "Unlocking", "BackToIdle", "Active").
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

class AnimObjects : public engine::Behaviour<AnimObjects> {
 public:
  // The own controller, then those of the direct children.
  std::vector<engine::Animator*> animators;

  void Awake() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void OnUnlocked();
  void Unlocking();
  void BackToIdle();
  void Active();
};

}  // namespace game

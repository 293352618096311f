#pragma once
// Plays the appear animation of a progression picture when a scene event asks for it.
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

class FadeProgression : public engine::Behaviour<FadeProgression> {
 public:
  engine::Animator* animator = nullptr;

  void Awake() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Sets the trigger "FadeAppear".
  void ProgressionAppear();
};

}  // namespace game

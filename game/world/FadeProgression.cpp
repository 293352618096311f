/*
 * Looks up the animator of its object once, on waking; without one, a request to appear passes
 * without effect.
 */
#include "game/world/FadeProgression.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

void FadeProgression::Awake() { animator = GetComponent<engine::Animator>(); }

void FadeProgression::VisitReferences(engine::ReferenceMap& map) { map(animator); }

void FadeProgression::ProgressionAppear() {
  if (animator) animator->SetTrigger("FadeAppear");
}

}  // namespace game

/*
 * Sets the animator to normal speed and starts its idle state a random number of cycles in; 1.25
 * begins a quarter through the second cycle.
 */
#include "game/world/RandomIdleOffset.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void RandomIdleOffset::Awake() { anim = GetComponent<engine::Animator>(); }

void RandomIdleOffset::VisitReferences(engine::ReferenceMap& map) { map(anim); }

void RandomIdleOffset::Start() {
  if (!anim) return;
  anim->speed = 1;
  anim->Play("Idle", 0, engine::Random().Range(0.0f, kLatestStart));
}

}  // namespace game

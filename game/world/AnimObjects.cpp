/*
 * Collects the animators of its own object and the direct children once, on waking, then passes
 * each event to that fixed list as a trigger, so a child added later gets none.
 */
#include "game/world/AnimObjects.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/world/UnlockableObjectScript.h"

namespace game {

void AnimObjects::Awake() { animators = PrimaryAnimators(*gameObject()); }

void AnimObjects::VisitReferences(engine::ReferenceMap& map) { map(animators); }

void AnimObjects::OnUnlocked() { SetTriggerOnAll(animators, *gameObject(), "ScaleUp"); }
void AnimObjects::Unlocking() { SetTriggerOnAll(animators, *gameObject(), "Unlocking"); }
void AnimObjects::BackToIdle() { SetTriggerOnAll(animators, *gameObject(), "BackToIdle"); }
void AnimObjects::Active() { SetTriggerOnAll(animators, *gameObject(), "Active"); }

}  // namespace game

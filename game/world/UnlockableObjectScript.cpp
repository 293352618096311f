/*
 * Turns the stages of a reveal into animator triggers by two routes. Four of the events go to the
 * animators on the object and its direct children, without asking whether the trigger exists
 * there; Moving goes through the wider list from the whole hierarchy, but only to animators that
 * declare it. Both lists are gathered on waking, and the events only read them.
 */
#include "game/world/UnlockableObjectScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

std::vector<engine::Animator*> PrimaryAnimators(const engine::GameObject& object) {
  std::vector<engine::Animator*> found;
  if (auto* own = object.GetComponent<engine::Animator>()) found.push_back(own);
  // Goes one level down only, so an animator on a grandchild is left out.
  for (int i = 0; i < object.childCount(); ++i)
    if (auto* child = object.child(i)->GetComponent<engine::Animator>()) found.push_back(child);
  return found;
}

void SetTriggerOnAll(const std::vector<engine::Animator*>& animators, const engine::GameObject& object,
                     std::string_view trigger) {
  // The warning names the object, so a decoration without animators can be found in the log.
  if (animators.empty()) {
    engine::Log::Warning("No Animator found on {} or its primary children.", object.name);
    return;
  }
  for (engine::Animator* animator : animators) animator->SetTrigger(trigger);
}

void UnlockableObjectScript::Awake() {
  animators = PrimaryAnimators(*gameObject());
  animatorObjects = gameObject()->GetComponentsInChildren<engine::Animator>(true);
}

void UnlockableObjectScript::VisitReferences(engine::ReferenceMap& map) {
  map(animators);
  map(animatorObjects);
}

void UnlockableObjectScript::OnUnlocked() { SetTriggerOnAll(animators, *gameObject(), "ScaleUp"); }
void UnlockableObjectScript::Unlocking() { SetTriggerOnAll(animators, *gameObject(), "Unlocking"); }
void UnlockableObjectScript::BackToIdle() { SetTriggerOnAll(animators, *gameObject(), "BackToIdle"); }
void UnlockableObjectScript::Active() { SetTriggerOnAll(animators, *gameObject(), "Active"); }
void UnlockableObjectScript::Moving() { SetTriggerIfExists("Moving"); }

// An animator without the trigger is passed over silently, as the wider list may mix controllers
// with different parameters.
void UnlockableObjectScript::SetTriggerIfExists(std::string_view triggerName) {
  for (engine::Animator* animator : animatorObjects)
    if (HasParameter(*animator, triggerName, engine::AnimatorParameterType::Trigger)) animator->SetTrigger(triggerName);
}

bool UnlockableObjectScript::HasParameter(const engine::Animator& animator, std::string_view paramName,
                                          engine::AnimatorParameterType paramType) {
  for (const engine::AnimatorParameter& p : animator.parameters())
    if (p.name == paramName && p.type == paramType) return true;
  return false;
}

}  // namespace game

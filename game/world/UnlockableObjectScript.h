#pragma once
// Turns the moments of an object's reveal into named triggers of its animation controllers:
// "ScaleUp" when it becomes the next to reveal, "Unlocking" while a reveal runs, "BackToIdle"
// when one ends, "Active" when its area opens, and "Moving" once it is revealed.
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

// The object's own controller, then those of its direct children in child order (grandchildren
// are not looked at).
std::vector<engine::Animator*> PrimaryAnimators(const engine::GameObject& object);
// Sets `trigger` on every controller of the list, in order; with none, warns that `object` has
// no controller on itself or its primary children.
void SetTriggerOnAll(const std::vector<engine::Animator*>& animators, const engine::GameObject& object,
                     std::string_view trigger);

class UnlockableObjectScript : public engine::Behaviour<UnlockableObjectScript> {
 public:
  std::vector<engine::Animator*> animators;
  // Every controller on the object and all its descendants.
  std::vector<engine::Animator*> animatorObjects;

  void Awake() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void OnUnlocked();
  void Unlocking();
  void BackToIdle();
  void Active();
  // Only the controllers that have a "Moving" trigger; the others are passed over silently.
  void Moving();
  // On every controller of animatorObjects that has a trigger of that name.
  void SetTriggerIfExists(std::string_view triggerName);
  // The controller has a parameter named exactly `paramName` of that type.
  static bool HasParameter(const engine::Animator& animator, std::string_view paramName,
                           engine::AnimatorParameterType paramType);
};

}  // namespace game

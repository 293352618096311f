#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

namespace engine {

void AnimatorController::AddTrigger(std::string name) {
  int hash = Animator::StringToHash(name);
  if (FindParameter(hash) >= 0) return;
  parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, hash});
}

void AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  states_.push_back({std::move(name), std::move(clip), speed});
}

bool AnimatorController::AddTransition(const AnimatorTransition& t) {
  int from = t.from.empty() ? -1 : FindState(t.from);
  int to = FindState(t.to);
  int trigger = t.trigger.empty() ? -1 : FindParameter(Animator::StringToHash(t.trigger));
  auto refuse = [&](const char* why) {
    Log::Error("animator controller {}: transition {} -> {} refused: {}", name_, t.from.empty() ? "any" : t.from, t.to, why);
    return false;
  };
  if ((!t.from.empty() && from < 0) || to < 0) return refuse("unknown state");
  if (!t.trigger.empty() && trigger < 0) return refuse("unknown trigger");
  // With neither it would fire on every frame.
  if (trigger < 0 && !t.hasExitTime) return refuse("it needs a trigger or an exit time");
  links_.push_back({from, to, trigger, t.hasExitTime, t.exitTime});
  return true;
}

int AnimatorController::FindState(std::string_view name) const {
  auto it = std::find_if(states_.begin(), states_.end(), [&](const AnimatorState& s) { return s.name == name; });
  return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
}

int AnimatorController::FindParameter(int nameHash) const {
  auto it = std::find_if(parameters_.begin(), parameters_.end(), [&](const AnimatorParameter& p) { return p.nameHash == nameHash; });
  return it == parameters_.end() ? -1 : static_cast<int>(it - parameters_.begin());
}

}  // namespace engine

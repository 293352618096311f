/*
 * Builds the state machine as flat lists. Names are resolved to indices once, when a transition is
 * added, and links keep only those indices, so states and triggers have to be added before the
 * transitions that name them. Entries are only appended, so a stored index keeps its meaning.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

namespace engine {

void AnimatorController::AddTrigger(std::string name) {
  int hash = Animator::StringToHash(name);
  // A repeated name is dropped, as is a new name whose hash is already taken, so each hash leads
  // to one parameter.
  if (FindParameter(hash) >= 0) return;
  parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, hash});
}

void AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  states_.push_back({std::move(name), std::move(clip), speed});
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to, std::string_view trigger,
                                       std::optional<float> exitTime) {
  // -1 stands for any state but also for a name not found; the check below tells them apart by
  // whether `from` is empty. With states Idle and Run and one trigger, any to Run is stored as
  // from -1, to 1, trigger 0.
  int fromIndex = from.empty() ? -1 : FindState(from);
  int toIndex = FindState(to);
  int triggerIndex = trigger.empty() ? -1 : FindParameter(Animator::StringToHash(trigger));
  auto refuse = [&](const char* why) {
    Log::Error("animator controller {}: transition {} -> {} refused: {}", name_, from.empty() ? "any" : from, to, why);
    return false;
  };
  if ((!from.empty() && fromIndex < 0) || toIndex < 0) return refuse("unknown state");
  if (!trigger.empty() && triggerIndex < 0) return refuse("unknown trigger");
  // With neither it would fire on every frame.
  if (triggerIndex < 0 && !exitTime) return refuse("it needs a trigger or an exit time");
  links_.push_back({fromIndex, toIndex, triggerIndex, exitTime});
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

/*
 * Looks a name up in one of three binding lists and calls the match on this component, passing the
 * value along; of bindings that share a name, only the first one added runs.
 */
#include "engine/animation/AnimationTarget.h"

namespace engine {

template <class... Args>
bool AnimationTarget::Call(std::vector<Binding<Args...>>& bindings, std::string_view name, Args... args) {
  for (auto& b : bindings) {
    if (b.name != name) continue;
    b.call(*this, args...);
    return true;
  }
  return false;
}

bool AnimationTarget::InvokeAnimationEvent(std::string_view method) { return Call(events_, method); }
bool AnimationTarget::SetAnimatedFloat(std::string_view property, float value) { return Call(floats_, property, value); }
bool AnimationTarget::SetAnimatedColor(std::string_view property, Color value) { return Call(colors_, property, value); }

}  // namespace engine

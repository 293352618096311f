/*
 * Switches components on and off, keeping OnEnable and OnDisable paired through enabledCalled_,
 * and passes their routines to the current Runtime under the component's own pointer.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

int detail::NextComponentTypeIndex() {
  static int next = 0;
  return next++;
}

Transform* Component::transform() const { return owner_ ? &owner_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  ++detail::componentsEnabledVersion;
  // The flag is stored even when this returns; RefreshActive reads it once the object becomes
  // active.
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (enabled && !enabledCalled_) {
    // Set before the call, so a SetEnabled(false) made inside OnEnable still gets its OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    Log::Warning("sequence not started: {} is inactive", owner_ ? owner_->name : std::string("component"));
    return {};
  }
  return Runtime::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  Runtime::Current().routines().Stop(handle);
  handle.Reset();
}

void Component::StopAllRoutines() { Runtime::Current().routines().StopAll(this); }

}  // namespace engine

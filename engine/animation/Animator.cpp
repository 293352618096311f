/*
 * Runs a controller's states on a game object: each LateUpdate moves the state's clock, fires the
 * clip events it passed, takes at most one transition and writes the current clip's tracks to the
 * object and its children. Events go before the transition, so those near the end of a clip still
 * fire in the step that leaves it. Every state is entered through Enter, and jumps_ counts entries
 * and restarts, which is how a step notices that an event receiver has moved the animator under
 * it.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/animation/AnimationTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
  // FNV-1a: cheap, and the same ids every run.
  std::uint32_t h = 2166136261u;
  // Unsigned, so a byte above 127 is not sign-extended into the upper bits of the hash.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Restart();
}

// State 0 is the one to start in. Without any states state_ stays -1 and LateUpdate does nothing,
// but the count still rises so that a step in progress stops.
void Animator::Restart() {
  triggers_.assign(parameters().size(), false);
  state_ = -1;
  ++jumps_;
  if (controller_ && !controller_->states().empty()) Enter(0, 0);
}

const std::vector<AnimatorParameter>& Animator::parameters() const {
  static const std::vector<AnimatorParameter> none;
  return controller_ ? controller_->parameters() : none;
}

void Animator::SetTrigger(std::string_view name) { SetTriggerAt(StringToHash(name), true, name); }
void Animator::SetTrigger(int nameHash) { SetTriggerAt(nameHash, true, {}); }
void Animator::ResetTrigger(std::string_view name) { SetTriggerAt(StringToHash(name), false, name); }
void Animator::ResetTrigger(int nameHash) { SetTriggerAt(nameHash, false, {}); }

void Animator::SetTriggerAt(int nameHash, bool set, std::string_view name) {
  int index = controller_ ? controller_->FindParameter(nameHash) : -1;
  if (index < 0) {
    Log::Warning("animator of {} has no trigger {}", gameObject()->name,
                 name.empty() ? fmt::format("#{}", nameHash) : std::string(name));
    return;
  }
  // Makes index valid while keeping the triggers already set; a set trigger then waits until a
  // transition uses it, or a reset or restart clears it.
  triggers_.resize(parameters().size(), false);
  triggers_[static_cast<size_t>(index)] = set;
}

// A start of 0.5 in a 2 second clip enters at 1 second: an event at exactly 1 still fires, earlier
// ones are skipped for that pass.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int index = controller_ ? controller_->FindState(stateName) : -1;
  if (layer != -1 && layer != 0) {
    Log::Warning("animator of {} has no layer {}", gameObject()->name, layer);
    return;
  }
  if (index < 0) {
    Log::Warning("animator of {} has no state {}", gameObject()->name, stateName);
    return;
  }
  Enter(index, normalizedTime * LengthOf(index));
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return state_ >= 0 ? state()->name : none;
}

// The clock is not wrapped, so 5 seconds into a 2 second clip gives 2.5: two finished cycles and
// half of the third.
float Animator::normalizedTime() const {
  float length = LengthOf(state_);
  // A state without a clip has nothing to play: it is at its end at once.
  return length > 0 ? time_ / length : 1.0f;
}

void Animator::OnEnable() { Restart(); }

const AnimatorState* Animator::state() const {
  return state_ >= 0 ? &controller_->states()[static_cast<size_t>(state_)] : nullptr;
}

float Animator::LengthOf(int index) const {
  if (index < 0 || !controller_) return 0;
  const auto& clip = controller_->states()[static_cast<size_t>(index)].clip;
  return clip ? std::max(clip->length, 0.0f) : 0.0f;
}

void Animator::Enter(int index, float seconds) {
  state_ = index;
  time_ = std::max(seconds, 0.0f);
  eventsAtStart_ = true;
  ++jumps_;
}

void Animator::LateUpdate() {
  if (state_ < 0) return;
  // Event receivers may swap the controller; keep this one alive for the step.
  std::shared_ptr<const AnimatorController> running = controller_;
  float from = time_;
  float fromNormalized = normalizedTime();
  // A negative speed holds the clock instead of running it backwards.
  time_ += std::max(0.0f, Time::deltaTime() * speed * state()->speed);
  // Once a receiver has changed the state or disabled the animator, the times taken above no
  // longer apply; the new state is first advanced and posed by a later step.
  if (!FireEvents(from, time_)) return;
  TakeTransition(fromNormalized, normalizedTime());
  Sample();
}

bool Animator::TakeTransition(float fromNormalized, float toNormalized) {
  const AnimationClip* clip = state()->clip.get();
  bool loops = clip && clip->loop;
  // A link with both a trigger and an exit time needs both. For a looping clip an exit time of 1
  // or more counts whole playing time, so 2 waits for two cycles.
  auto ready = [&](const AnimatorController::Link& link) {
    if (link.trigger >= 0 && !triggers_[static_cast<size_t>(link.trigger)]) return false;
    if (!link.exitTime) return true;
    float exit = *link.exitTime;
    if (!loops || exit >= 1) return toNormalized >= exit;
    // A looping state may leave in any cycle, once that cycle has reached the exit time.
    return std::floor(toNormalized) > std::floor(fromNormalized) || toNormalized - std::floor(toNormalized) >= exit;
  };
  // Links from any state (from is -1) are tried before the current state's own, each group in the
  // controller's order, and the first ready one wins.
  for (bool anyState : {true, false}) {
    for (const auto& link : controller_->links()) {
      if ((anyState ? link.from != -1 : link.from != state_) || !ready(link)) continue;
      // Only the taken link's trigger is used up; others stay set for later states.
      if (link.trigger >= 0) triggers_[static_cast<size_t>(link.trigger)] = false;
      Enter(link.to, 0);
      return true;
    }
  }
  return false;
}

bool Animator::FireEvents(float from, float to) {
  const AnimationClip* clip = state()->clip.get();
  // A stopped clock holds events too, even those at the very start.
  if (!clip || to <= from) return true;
  // The window leaves out from and includes to, so an event on the border of two steps fires once;
  // only the first moving step after an entry includes its start.
  bool includeFrom = std::exchange(eventsAtStart_, false);
  auto inWindow = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };

  std::vector<std::pair<float, const std::string*>> due;
  // With a 2 second loop stepping from 1.5 to 4.5, cycles 0 to 2 put an event at 0.5 on 0.5, 2.5
  // and 4.5, and the last two fire.
  if (clip->loop && clip->length > 0) {
    for (float cycle = std::floor(from / clip->length); cycle <= std::floor(to / clip->length); ++cycle)
      for (const AnimationEvent& e : clip->events)
        if (float at = cycle * clip->length + e.time; inWindow(at)) due.emplace_back(at, &e.function);
  } else {
    for (const AnimationEvent& e : clip->events)
      if (inWindow(e.time)) due.emplace_back(e.time, &e.function);
  }
  // Stable, so events at the same time keep the clip's order.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  unsigned entries = jumps_;
  for (const auto& [at, function] : due) {
    Dispatch(*function);
    if (jumps_ != entries || !isActiveAndEnabled()) return false;
  }
  return true;
}

// The call stands left of the ||, so every component exposing the name receives the event, even
// after another has taken it.
void Animator::Dispatch(const std::string& function) {
  bool received = false;
  GameObject& owner = *gameObject();
  // By index: a receiver may add components.
  for (size_t i = 0; i < owner.components().size(); ++i)
    if (auto* target = ComponentCast<AnimationTarget>(owner.components()[i].get()))
      received = target->InvokeAnimationEvent(function) || received;
  if (!received) Log::Warning("animation event {} reaches no component of {}", function, owner.name);
}

// An empty path gives the object itself; a missing child at any step gives null, and Sample skips
// that track.
GameObject* Animator::Resolve(const std::string& path) const {
  Transform* at = transform();
  std::string_view rest = path;
  while (at && !rest.empty()) {
    size_t slash = rest.find('/');
    at = at->Find(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return at ? at->gameObject() : nullptr;
}

void Animator::Sample() {
  const AnimationClip* clip = state()->clip.get();
  if (!clip) return;
  float length = std::max(clip->length, 0.0f);
  // A loop wraps, so a whole number of cycles shows the first pose again; other clips hold their
  // last one.
  float t = length <= 0 ? 0 : clip->loop ? std::fmod(time_, length) : std::min(time_, length);
  for (const AnimationTrack& track : clip->tracks) {
    GameObject* target = Resolve(track.path);
    if (!target || track.keys.empty()) continue;
    Vec4 v = track.Sample(t);
    Transform& tf = target->transform();
    switch (track.property) {
      case AnimatedProperty::LocalPosition: tf.SetLocalPosition(Vec3(v)); break;
      case AnimatedProperty::LocalEulerAngles: tf.SetLocalEulerAngles(Vec3(v)); break;
      case AnimatedProperty::LocalScale: tf.SetLocalScale(Vec3(v)); break;
      case AnimatedProperty::MaterialFloat:
      case AnimatedProperty::MaterialColor: {
        auto* renderer = target->GetComponent<Renderer>();
        std::shared_ptr<Material> material = renderer ? renderer->material() : nullptr;
        if (!material) break;
        if (track.property == AnimatedProperty::MaterialFloat) material->SetFloat(track.name, v.x);
        else material->SetColor(track.name, {v.r, v.g, v.b, v.a});
        break;
      }
      case AnimatedProperty::ExposedFloat:
      case AnimatedProperty::ExposedColor:
        // Every component exposing the property gets the value; a name nobody exposes passes
        // silently, unlike an event.
        for (const auto& c : target->components()) {
          auto* exposed = ComponentCast<AnimationTarget>(c.get());
          if (!exposed) continue;
          if (track.property == AnimatedProperty::ExposedFloat) exposed->SetAnimatedFloat(track.name, v.x);
          else exposed->SetAnimatedColor(track.name, {v.r, v.g, v.b, v.a});
        }
        break;
    }
  }
}

}  // namespace engine

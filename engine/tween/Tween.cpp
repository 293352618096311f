/*
 * Implements the handles through which callers configure and control tweens and build sequences.
 * Each call locks the weak core_ first; setters and controls go through Controllable, which turns
 * them into no-ops for a core that is gone, killed or nested. Sequence methods add Editable on top
 * and pass new children to SequenceCore::Insert by way of Place. The handles hold no state besides
 * core_, so copies of one handle act on the same tween.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// The returned shared_ptr also keeps the core alive for the whole call, even if a callback run by
// it drops the last other owner.
template <class Self>
std::shared_ptr<detail::TweenCore> TweenControls<Self>::Controllable() const {
  auto core = core_.lock();
  if (!core || core->killed || core->nested) return nullptr;
  return core;
}

template <class Self>
Self TweenControls<Self>::SetEase(Ease ease) {
  if (auto core = Controllable()) core->ease = ease;
  return Chain();
}

template <class Self>
Self TweenControls<Self>::SetEase(std::string_view easeName) {
  auto core = Controllable();
  if (!core) return Chain();
  if (auto ease = EaseFromName(easeName))
    core->ease = *ease;
  else
    Log::Warning("Unknown easing curve \"{}\"; the tween keeps its curve", easeName);
  return Chain();
}

// Delay and loops shape the timeline, so they are fixed once the tween has started.
template <class Self>
Self TweenControls<Self>::SetDelay(float seconds) {
  // started() turns true only after the delay has run out, so a tween still waiting can be given
  // another delay. Negative seconds count as 0.
  if (auto core = Controllable(); core && !core->started()) core->delay = std::max(seconds, 0.0f);
  return Chain();
}

template <class Self>
Self TweenControls<Self>::SetLoops(int count, LoopType type) {
  if (auto core = Controllable(); core && !core->started()) {
    // Any negative count means endless and 0 means one loop: -5 becomes -1, 0 becomes 1, 3 stays
    // 3.
    core->loops = count < 0 ? -1 : std::max(count, 1);
    core->loopType = type;
  }
  return Chain();
}

template <class Self>
Self TweenControls<Self>::SetUpdate(bool unscaledTime) {
  if (auto core = Controllable()) core->unscaledTime = unscaledTime;
  return Chain();
}

template <class Self>
Self TweenControls<Self>::SetTarget(const void* target) {
  if (auto core = Controllable()) core->target = target;
  return Chain();
}

template <class Self>
Self TweenControls<Self>::OnUpdate(std::function<void()> callback) {
  if (auto core = Controllable()) core->onUpdate = std::move(callback);
  return Chain();
}

template <class Self>
Self TweenControls<Self>::OnComplete(std::function<void()> callback) {
  if (auto core = Controllable()) core->onComplete = std::move(callback);
  return Chain();
}

template <class Self>
void TweenControls<Self>::Pause() {
  if (auto core = Controllable()) core->playing = false;
}

template <class Self>
void TweenControls<Self>::Play() {
  if (auto core = Controllable()) core->playing = true;
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
  auto core = Controllable();
  if (!core) return;
  if (complete) core->CompleteNow();
  // Set after CompleteNow, so the handle is still active while OnComplete runs. It also ends
  // endless tweens, for which CompleteNow does nothing.
  core->killed = true;
}

template <class Self>
void TweenControls<Self>::Complete() {
  if (auto core = Controllable()) core->CompleteNow();
}

// Locks core_ directly instead of using Controllable, so a tween nested in a sequence still counts
// as active.
template <class Self>
bool TweenControls<Self>::IsActive() const {
  auto core = core_.lock();
  return core && !core->killed;
}

// For a nested tween this reads its own flag, not whether the parent sequence is paused.
template <class Self>
bool TweenControls<Self>::IsPlaying() const {
  auto core = core_.lock();
  return core && !core->killed && core->playing;
}

// The member bodies live in this source file, so other files can link only against the handle
// types instantiated here; a new one needs its own line.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

namespace {

// `child` is null when the tween's handle is empty or its core is gone.
void Place(detail::SequenceCore& sequence, double time, const std::shared_ptr<detail::TweenCore>& child) {
  if (!child || !sequence.Insert(time, child))
    Log::Warning("A sequence only takes tweens that have not started, and only before it starts itself");
}

}  // namespace

// The cast is unchecked: a Sequence must be built on a SequenceCore. A started sequence still
// passes here and is turned down, with a warning, by the core's own check.
std::shared_ptr<detail::SequenceCore> Sequence::Editable() const {
  return std::static_pointer_cast<detail::SequenceCore>(Controllable());
}

// Tweens of 1 s and 2 s appended to an empty sequence start at 0 and 1 and make it 3 s long.
Sequence Sequence::Append(const Tween& tween) {
  if (auto sequence = Editable()) Place(*sequence, sequence->length(), tween.core_.lock());
  return *this;
}

// The last insert time includes that item's delay: after a tween appended at 1 with a delay of
// 0.5, a joined one starts at 1.5 plus its own delay.
Sequence Sequence::Join(const Tween& tween) {
  if (auto sequence = Editable()) Place(*sequence, sequence->lastInsertTime(), tween.core_.lock());
  return *this;
}

Sequence Sequence::Insert(float time, const Tween& tween) {
  if (auto sequence = Editable()) Place(*sequence, time, tween.core_.lock());
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
  if (auto sequence = Editable(); sequence && !sequence->AppendInterval(seconds))
    Log::Warning("A sequence takes no interval once it has started");
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
  auto sequence = Editable();
  if (!sequence) return *this;
  // A callback is an instant tween on the timeline, so it fires in order with the others.
  auto call = detail::MakeCore<detail::TweenCore>(0.0f, nullptr, Ease::Linear);
  // With zero duration the end is reached on the first forward GoTo, which runs this callback.
  call->onComplete = std::move(callback);
  Place(*sequence, sequence->length(), call);
  return *this;
}

// The Tween shares the same core, so controls used on it act on this sequence.
Sequence::operator Tween() const { return Tween(core_); }

}  // namespace engine

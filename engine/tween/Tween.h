#pragma once
// Handles to tweens and sequences. A handle is weak and cheap to copy: once its tween has
// completed or been killed, every call on it does nothing and IsActive() is false.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenCore;
class SequenceCore;
}

enum class LoopType {
  Restart,      // every loop runs from the start value to the end value
  Yoyo,         // every second loop runs back
  Incremental,  // every loop continues from where the last one ended
};

class Sequence;

// The controls shared by tweens and sequences. Setters return the handle so calls chain.
// A tween placed in a sequence belongs to it: its own setters and controls are ignored from then on.
template <class Self>
class TweenControls {
 public:
  Self SetEase(Ease ease);
  // An unknown name keeps the current curve and logs a warning.
  Self SetEase(std::string_view easeName);
  // Seconds before the tween starts; its start value is read when the delay is over.
  // Delay and loops are fixed once the tween has started.
  Self SetDelay(float seconds);
  // count -1 loops forever.
  Self SetLoops(int count, LoopType type = LoopType::Restart);
  // true: runs on real time, also while the game clock is stopped.
  Self SetUpdate(bool unscaledTime);
  // The object the tween belongs to; TweenManager::KillTarget(target) kills it.
  Self SetTarget(const void* target);
  Self OnUpdate(std::function<void()> callback);
  Self OnComplete(std::function<void()> callback);

  void Pause();
  void Play();
  // With complete, the end state is set and OnComplete runs first.
  void Kill(bool complete = false);
  // Jumps to the end state and runs OnComplete; does nothing for endless loops.
  void Complete();
  bool IsActive() const;
  bool IsPlaying() const;

 protected:
  TweenControls() = default;
  explicit TweenControls(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

 private:
  friend class Sequence;
  // The live core when this handle may still configure and control it.
  std::shared_ptr<detail::TweenCore> Controllable() const;
  Self Chain() const { return static_cast<const Self&>(*this); }

  std::weak_ptr<detail::TweenCore> core_;
};

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}
};

// Tweens laid out on one timeline and played as one. Its curve (Linear unless set) shapes the
// whole timeline; Incremental loops play like Restart. Children are added before it starts.
// Completion callbacks inside it fire on the way forward only; a yoyo loop back just retraces.
class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}

  // At the end of the timeline.
  Sequence Append(const Tween& tween);
  // At the same time as the item added last.
  Sequence Join(const Tween& tween);
  // At `time` seconds from the start of the timeline.
  Sequence Insert(float time, const Tween& tween);
  Sequence AppendInterval(float seconds);
  Sequence AppendCallback(std::function<void()> callback);

  // A sequence can be kept, and nested, wherever a tween handle goes.
  operator Tween() const;

 private:
  std::shared_ptr<detail::SequenceCore> Editable() const;
};

}  // namespace engine

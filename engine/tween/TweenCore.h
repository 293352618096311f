#pragma once
// What stands behind a tween handle: timing, loops, curve, callbacks, and how a point of the
// timeline is shown. Only the tween library itself includes this header.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// Writes the animated value for a point of the curve.
class ValueDriver {
 public:
  virtual ~ValueDriver() = default;
  // A tween's driver lives as long as the tween: reused like the tween itself.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* driver, std::size_t size) noexcept { BlockPool::Free(driver, size); }
  // Reads the start value; called once, when the tween first runs.
  virtual void Capture() = 0;
  // eased: 0 at the start value, 1 at the end value (may overshoot);
  // increments: loops already completed by an Incremental tween.
  virtual void Apply(float eased, long long increments) = 0;
};

class TweenCore {
 public:
  // driver may be null: the tween then only keeps time and runs its callbacks.
  TweenCore(float duration, std::unique_ptr<ValueDriver> driver, Ease ease);
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  Ease ease;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaledTime = false;
  const void* target = nullptr;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  bool playing = true;
  bool killed = false;
  // Owned by a sequence, which drives it; never updated or controlled on its own.
  bool nested = false;

  bool started() const { return started_; }
  bool completed() const { return completed_; }
  double position() const { return position_; }
  // All loops, delay excluded; infinite for endless loops.
  double FullDuration() const;

  // A top-level frame step: spends dt on the delay first, then moves the playhead on.
  void Advance(double dt);
  // Shows the timeline at `position` (delay excluded). Callbacks run unless silent;
  // OnComplete only when the end is reached moving forward.
  void GoTo(double position, bool silent);
  // Jumps to the end with callbacks; endless loops have no end.
  void CompleteNow();

  // Kills nested tweens of the target (a sequence looks into its children).
  virtual void KillNestedOfTarget(const void* target);
  // Lets the end be reached again, with its callbacks, in the next loop of a parent.
  virtual void ResetCompletion();

 protected:
  struct LoopPoint {
    long long loop;
    double time;  // within the loop, 0 .. LoopDuration()
  };

  virtual double LoopDuration() const { return duration_; }
  virtual void Show(double position, bool forward, bool silent);
  LoopPoint Locate(double position) const;
  // Curve progress (0..1, may overshoot) of a point inside a loop, yoyo loops running back.
  float EasedProgress(LoopPoint point) const;
  // True once a callback fired during the current GoTo has moved or killed this tween.
  bool Interrupted(unsigned renderToken) const { return killed || renderToken != renders_; }
  unsigned renders() const { return renders_; }

  bool completed_ = false;

 private:
  double duration_;
  std::unique_ptr<ValueDriver> driver_;
  bool started_ = false;
  double position_ = 0;
  double delayElapsed_ = 0;
  unsigned renders_ = 0;
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore();

  // False when the child cannot join: it is gone, running or nested, or this sequence has started.
  bool Insert(double time, const std::shared_ptr<TweenCore>& child);
  bool AppendInterval(double seconds);
  double length() const { return length_; }
  // Where the item added last was placed: the time a Join uses.
  double lastInsertTime() const { return lastInsertTime_; }

  void KillNestedOfTarget(const void* target) override;
  void ResetCompletion() override;

 protected:
  double LoopDuration() const override { return length_; }
  void Show(double position, bool forward, bool silent) override;

 private:
  struct Child {
    double start;
    std::shared_ptr<TweenCore> core;
  };

  // Playhead within the loop, shaped by the sequence's curve.
  double LocalTime(LoopPoint point) const;
  // Moves the children to `localTime` of the current loop; false if a callback interrupted.
  bool MoveChildren(double localTime, bool silent, unsigned renderToken);
  void BeginNextLoop();

  std::vector<Child> children_;  // ordered by start time
  double length_ = 0;
  double lastInsertTime_ = 0;
  long long loop_ = 0;
  double localTime_ = 0;
};

// Tweens and sequences come and go with every animation: their memory is reused.
template <class Core, class... Args>
std::shared_ptr<Core> MakeCore(Args&&... args) {
  return std::allocate_shared<Core>(BlockPool::Allocator<Core>(), std::forward<Args>(args)...);
}

}  // namespace engine::detail

/*
 * Runs the timelines behind the handles. Advance turns frame time into a playhead position, and
 * GoTo shows that position, stores it and runs the callbacks. Show is where the two cores differ:
 * a plain tween writes its value through the driver, while a sequence calls GoTo on its children,
 * which may be sequences themselves. Callbacks can move or kill the tween that is running them, so
 * GoTo numbers its runs and stops when Interrupted tells it that its own run is out of date.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine::detail {

TweenCore::TweenCore(float duration, std::unique_ptr<ValueDriver> driver, Ease ease)
    : ease(ease), duration_(std::max(duration, 0.0f)), driver_(std::move(driver)) {}

// Three loops of 0.5 s give 1.5. The zero check comes first, so an instant tween set to loop
// forever still has an end.
double TweenCore::FullDuration() const {
  const double length = LoopDuration();
  // An instant tween plays once, whatever its loops say.
  if (length <= 0) return 0;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return length * std::max(loops, 1);
}

void TweenCore::Advance(double dt) {
  dt = std::max(dt, 0.0);
  if (delayElapsed_ < delay) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay) return;
    // Only the time beyond the delay moves the playhead: with a delay of 1, 0.9 elapsed and dt
    // 0.25, 0.15 is left.
    dt = delayElapsed_ - delay;
  } else if (started_ && dt == 0) {
    return;  // a stopped clock: nothing moves, nothing fires
  }
  GoTo(std::min(position_ + dt, FullDuration()), false);
}

void TweenCore::GoTo(double position, bool silent) {
  const bool forward = !started_ || position >= position_;
  const unsigned token = ++renders_;
  if (!started_) {
    started_ = true;
    if (driver_) driver_->Capture();
  }
  Show(position, forward, silent);
  // A callback inside Show may have called GoTo again; storing this older position would overwrite
  // the newer one.
  if (Interrupted(token)) return;

  const bool reachedEnd = position >= FullDuration();
  const bool justCompleted = forward && reachedEnd && !completed_;
  position_ = position;
  // Stored before the callbacks, so CompleteNow called from one of them on a finished tween
  // returns at once instead of completing it twice.
  completed_ = reachedEnd;
  if (!silent && onUpdate) {
    onUpdate();
    if (Interrupted(token)) return;
  }
  if (!silent && justCompleted && onComplete) {
    onComplete();
    if (Interrupted(token)) return;
  }
  // A nested tween stays usable, since its sequence may run it back or loop it again.
  if (completed_ && !nested) killed = true;
}

void TweenCore::CompleteNow() {
  if (killed || completed_ || std::isinf(FullDuration())) return;
  GoTo(FullDuration(), false);
}

void TweenCore::KillNestedOfTarget(const void*) {}

void TweenCore::ResetCompletion() { completed_ = false; }

void TweenCore::Show(double position, bool, bool) {
  if (!driver_) return;
  const LoopPoint point = Locate(position);
  driver_->Apply(EasedProgress(point), loopType == LoopType::Incremental ? point.loop : 0);
}

TweenCore::LoopPoint TweenCore::Locate(double position) const {
  const double length = LoopDuration();
  if (length <= 0) return {0, 0};
  // The very end belongs to the last loop: with length 2 and 3 loops, position 5 is loop 2 at time
  // 1, and position 6 is loop 2 at time 2, not the start of a fourth.
  if (loops > 0 && position >= length * loops) return {loops - 1, length};
  auto loop = static_cast<long long>(std::floor(position / length));
  // Guards against the division rounding up to `loops` just before the end.
  if (loops > 0) loop = std::min<long long>(loop, loops - 1);
  return {loop, std::clamp(position - static_cast<double>(loop) * length, 0.0, length)};
}

float TweenCore::EasedProgress(LoopPoint point) const {
  const double length = LoopDuration();
  // An instant tween has no time to divide by and shows its end value.
  float progress = length > 0 ? static_cast<float>(point.time / length) : 1.0f;
  // Flipped before the curve is applied, so the way back retraces the same values: a quarter into
  // loop 1 shows progress 0.75.
  if (loopType == LoopType::Yoyo && point.loop % 2 == 1) progress = 1.0f - progress;
  return Evaluate(ease, progress);
}

SequenceCore::SequenceCore() : TweenCore(0.0f, nullptr, Ease::Linear) {}

bool SequenceCore::Insert(double time, const std::shared_ptr<TweenCore>& child) {
  if (started() || child.get() == this || child->nested || child->killed || child->started()) return false;
  // An endless child would make length_ infinite, and nothing could be appended after it.
  if (std::isinf(child->FullDuration())) {
    Log::Warning("An endless tween inside a sequence plays its loop once");
    child->loops = 1;
  }
  // The child's delay becomes its place on the timeline.
  const double at = std::max(time, 0.0) + child->delay;
  child->delay = 0;
  child->nested = true;
  // upper_bound puts a child behind those with the same start, so ties run in the order they were
  // added.
  auto place = std::upper_bound(children_.begin(), children_.end(), at,
                                [](double t, const Child& c) { return t < c.start; });
  children_.insert(place, Child{at, child});
  lastInsertTime_ = at;
  length_ = std::max(length_, at + child->FullDuration());
  return true;
}

bool SequenceCore::AppendInterval(double seconds) {
  if (started()) return false;
  // A Join after an interval therefore starts where the gap begins, not where it ends.
  lastInsertTime_ = length_;
  length_ += std::max(seconds, 0.0);
  return true;
}

// Killed children keep their place and length_ stays the same, so the others keep their timing. A
// matching nested sequence is killed whole, without visiting its children.
void SequenceCore::KillNestedOfTarget(const void* target) {
  for (const Child& child : children_) {
    if (child.core->target == target)
      child.core->killed = true;
    else
      child.core->KillNestedOfTarget(target);
  }
}

void SequenceCore::ResetCompletion() {
  completed_ = false;
  for (const Child& child : children_) child.core->ResetCompletion();
}

void SequenceCore::Show(double position, bool forward, bool silent) {
  const unsigned token = renders();
  const LoopPoint point = Locate(position);
  if (forward) {
    // Finish every loop on the way so each child and callback sees its end.
    while (loop_ < point.loop) {
      if (!MoveChildren(LocalTime({loop_, length_}), silent, token)) return;
      BeginNextLoop();
    }
  } else {
    loop_ = point.loop;
  }
  MoveChildren(LocalTime(point), silent, token);
}

double SequenceCore::LocalTime(LoopPoint point) const {
  if (length_ <= 0) return 0;
  const bool backwards = loopType == LoopType::Yoyo && point.loop % 2 == 1;
  // The linear curve stays in double so children start on exactly the frame they are due.
  if (ease == Ease::Linear) return backwards ? length_ - point.time : point.time;
  // The clamp holds curves that overshoot, such as Back, inside the timeline.
  return std::clamp(static_cast<double>(EasedProgress(point)) * length_, 0.0, length_);
}

// Forward runs in start order and can stop at the first child not yet due. Equal times count as
// forward, so the first call at 0 starts the children placed there.
bool SequenceCore::MoveChildren(double localTime, bool silent, unsigned renderToken) {
  if (localTime >= localTime_) {
    for (const Child& child : children_) {
      if (localTime < child.start) break;
      TweenCore& core = *child.core;
      if (core.killed) continue;
      const double want = std::min(localTime - child.start, core.FullDuration());
      // A finished child already at its end is left alone; another GoTo would run its OnUpdate
      // again.
      if (core.completed() && core.position() == want) continue;
      core.GoTo(want, silent);
      if (Interrupted(renderToken)) return false;
    }
  } else {
    // Last child first, so where several animate the same value, the earliest one writes last and
    // its value stays.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      TweenCore& core = *it->core;
      if (core.killed || !core.started()) continue;
      const double want = std::clamp(localTime - it->start, 0.0, core.FullDuration());
      if (core.position() == want) continue;
      core.GoTo(want, silent);
      if (Interrupted(renderToken)) return false;
    }
  }
  // Recorded only after a full pass; an interrupted one leaves the playhead to the call that
  // replaced it.
  localTime_ = localTime;
  return true;
}

void SequenceCore::BeginNextLoop() {
  ++loop_;
  if (loopType == LoopType::Yoyo) {
    // A loop running back fires nothing, so the ends are armed again only when it turns forward.
    if (loop_ % 2 == 1) return;
  } else {
    // Back to the start values, last child first, so the new loop starts where the first did.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
      if (!it->core->killed && it->core->started()) it->core->GoTo(0, true);
    localTime_ = 0;
  }
  // Must follow the rewind: GoTo(0) on an instant child marks it completed again, and its callback
  // would then stay silent in the new loop.
  for (const Child& child : children_) child.core->ResetCompletion();
}

}  // namespace engine::detail

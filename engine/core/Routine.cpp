/*
 * Runs each sequence as a chain of nested coroutines behind one shared RoutineState, whose leaf is
 * the coroutine to resume next. Start steps a sequence to its first wait. A wait records its kind,
 * deadline and time of issue in the state, and the timed and end-of-frame passes step the
 * sequences whose wait is over. States of finished sequences stay listed until the end of a pass.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Game time and real time compare with a little slack, so a wait of 0.5 s at 60 frames a
// second ends on frame 30 and not one frame late through rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A nested routine resumes the parent that awaited it. The root has none: it marks the sequence
  // done and control returns to Step, which frees the frame.
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.continuation = parent;
  // One state serves the whole chain, so a wait deep inside a nested routine is recorded where the
  // scheduler looks.
  child.state = parent.promise().state;
  if (child.state) child.state->leaf = handle_;
  return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
  RoutineState* s = h.promise().state;
  if (!s) return;
  Runtime& rt = Runtime::Current();
  s->leaf = h;
  s->wait = kind;
  s->issuedFrame = rt.clock().frameCount();
  // A wait issued during pass 5 is stamped 5 and fails 5 < 5, so it resumes in pass 6; one issued
  // earlier in that frame is stamped 4 and resumes in pass 5.
  s->issuedEndOfFramePass = rt.routines().endOfFramePass();
  if (kind == WaitKind::GameTime) s->until = rt.clock().time() + seconds;
  if (kind == WaitKind::RealTime) s->until = rt.clock().unscaledTime() + seconds;
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->done && !s->cancelled;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : states_)
    if (s->root) s->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto state = std::allocate_shared<RoutineState>(BlockPool::Allocator<RoutineState>());
  state->owner = owner;
  state->root = h;
  state->leaf = h;
  h.promise().state = state.get();
  // Listed before the first step, so a StopAll made during that step finds it.
  states_.push_back(state);
  RoutineHandle handle(state);
  Step(*state);
  return handle;
}

void RoutineScheduler::Step(RoutineState& s) {
  s.running = true;
  s.wait = WaitKind::None;
  s.leaf.resume();
  s.running = false;
  if ((s.done || s.cancelled) && s.root) {
    // Nested Routine objects held in the root's frame are destroyed with it.
    s.root.destroy();
    s.root = {};
    s.done = true;
  }
}

void RoutineScheduler::Cancel(RoutineState& s) {
  if (s.done) return;
  s.cancelled = true;
  // A sequence that stops itself finishes its current step first and is freed when it yields.
  if (!s.running && s.root) {
    s.root.destroy();
    s.root = {};
    s.done = true;
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto s = handle.lock()) Cancel(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& s : states_)
    if (s->owner == owner) Cancel(*s);
}

void RoutineScheduler::ResumeTimed() {
  Clock& clock = Runtime::Current().clock();
  unsigned long long frame = clock.frameCount();
  // Sequences started during this pass are already past their first step.
  size_t n = states_.size();
  // Indexed, because a step may start sequences and reallocate the vector; the states themselves
  // stay put.
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *states_[i];
    if (s.done || s.cancelled || s.issuedFrame >= frame) continue;
    bool ready = false;
    switch (s.wait) {
      case WaitKind::GameTime: ready = clock.time() + kTimeSlack >= s.until; break;
      case WaitKind::RealTime: ready = clock.unscaledTime() + kTimeSlack >= s.until; break;
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::EndOfFrame:
      case WaitKind::None: break;
    }
    if (ready) Step(*states_[i]);
  }
  // Finished states are erased only after the loop, which keeps its indices valid.
  Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
  ++endOfFramePass_;
  size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *states_[i];
    if (s.done || s.cancelled || s.wait != WaitKind::EndOfFrame) continue;
    if (s.issuedEndOfFramePass < endOfFramePass_) Step(*states_[i]);
  }
  Collect();
}

void RoutineScheduler::Collect() {
  std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

}  // namespace engine

#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//   Routine Fade() { co_await Wait(0.5f); ...; co_await OtherRoutine(); }
//   RoutineHandle h = StartRoutine(Fade());
// A sequence runs synchronously up to its first wait; a wait resumes in the first later frame by
// which its time has passed (Wait(0) resumes next frame). Game-time waits stand still while the
// time scale is 0.
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Coroutine.h"

namespace engine {

class Component;

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame };

struct RoutineState {
  Component* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost coroutine, the one to resume
  WaitKind wait = WaitKind::None;
  double until = 0;
  unsigned long long issuedFrame = 0;
  unsigned long long issuedEndOfFramePass = 0;
  bool running = false;
  bool done = false;
  bool cancelled = false;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    // Frames come and go with every sequence: they are reused rather than asked of the heap.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it as a nested step of the caller.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double seconds) { return {WaitKind::GameTime, seconds}; }
inline WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::RealTime, seconds}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

// A weak handle to a running sequence; empty once it has finished or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  void Reset() { state_.reset(); }
  std::shared_ptr<RoutineState> lock() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace engine

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  // The sequences phase of a frame.
  void ResumeTimed();
  // The end-of-frame phase.
  void ResumeEndOfFrame();
  int count() const { return static_cast<int>(states_.size()); }
  unsigned long long endOfFramePass() const { return endOfFramePass_; }

 private:
  void Cancel(RoutineState& state);
  void Step(RoutineState& state);
  void Collect();

  std::vector<std::shared_ptr<RoutineState>> states_;
  unsigned long long endOfFramePass_ = 0;
};

}  // namespace engine

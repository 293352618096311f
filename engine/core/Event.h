#pragma once
// Static multicast events. A subscriber keeps the returned Subscription as a member; destroying
// it unsubscribes. Handlers run synchronously in subscription order; a handler added during a
// raise waits for the next raise, one removed during a raise is not called again.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Trace.h"

namespace engine {

namespace detail {
struct SlotBase {
  bool alive = true;
};
}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
  // A copied component starts without its original's subscriptions.
  Subscription(const Subscription&) {}
  Subscription& operator=(const Subscription&) {
    Reset();
    return *this;
  }
  Subscription(Subscription&& other) noexcept : slot_(std::move(other.slot_)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      slot_ = std::move(other.slot_);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    if (slot_) slot_->alive = false;
    slot_.reset();
  }
  bool active() const { return slot_ && slot_->alive; }

 private:
  std::shared_ptr<detail::SlotBase> slot_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  explicit Event(const char* name = nullptr) : name_(name) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    Prune();
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    slots_.push_back(slot);
    return Subscription(std::move(slot));
  }

  void Raise(Args... args) {
    if (name_ && Trace::IsOpen()) Trace::Event(name_, {TraceArg(args)...});
    // Index loop over the handlers present when the raise began: one added meanwhile is
    // appended past `count`, one removed is only marked dead, so nothing shifts under us and
    // a raise allocates nothing.
    ++raising_;
    const size_t count = slots_.size();
    for (size_t i = 0; i < count; ++i) {
      Slot* slot = slots_[i].get();
      if (slot->alive) slot->handler(args...);
    }
    --raising_;
    Prune();
  }

  const char* name() const { return name_; }
  int subscriberCount() const {
    int n = 0;
    for (auto& s : slots_) n += s->alive ? 1 : 0;
    return n;
  }

 private:
  struct Slot : detail::SlotBase {
    Handler handler;
  };

  void Prune() {
    if (raising_ > 0) return;
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
  }

  const char* name_;
  std::vector<std::shared_ptr<Slot>> slots_;
  int raising_ = 0;
};

}  // namespace engine

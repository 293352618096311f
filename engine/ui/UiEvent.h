#pragma once
// The listeners of one control (a button's click, a slider's change). Listeners run in the order
// they were added; one added or removed while they run takes effect from the next call. A copied
// control keeps its listeners, as a copied template keeps the wiring it was given.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (auto& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine

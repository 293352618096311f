#pragma once
// The hand beside the dropper: points at the next piece in 3D modes and lets go on a drop.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

namespace game {

class Hand : public engine::Behaviour<Hand> {
 public:
  // The trigger ids of "Back1" to "Back5".
  static const std::array<int, 5>& BackTriggers();

  engine::Animator* animator = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // The 1-based index of the piece about to appear; anything outside 1..5 points with "Back4".
  void NextInt(int number);
  void DropCallback();

 private:
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

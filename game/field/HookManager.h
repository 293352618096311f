#pragma once
// The hook that holds the piece: opens on every drop.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

namespace game {

class HookManager : public engine::Behaviour<HookManager> {
 public:
  engine::Animator* animatorHook = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void DropCallback();

 private:
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

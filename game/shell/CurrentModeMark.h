#pragma once
// On a mode's button of the modes panel: its mark shows while that mode is the one being played.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

namespace game {

class CurrentModeMark : public engine::Behaviour<CurrentModeMark> {
 public:
  int mode = 0;
  engine::GameObject* mark = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void Show();

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

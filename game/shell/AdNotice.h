#pragma once
// Says "No video right now" for a moment when a press asked for a rewarded ad and none was
// ready, so the press is never met by nothing at all.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

class AdNotice : public engine::Behaviour<AdNotice> {
 public:
  static constexpr const char* kText = "No video right now";

  // Shown for `seconds` of real time, so a frozen clock never leaves it up.
  engine::GameObject* notice = nullptr;
  float seconds = 1.6f;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void Show();
  engine::Routine HideLater();

  engine::RoutineHandle hide_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

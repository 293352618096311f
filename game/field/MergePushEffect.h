#pragma once
// Pushes the pieces around a merge point away from it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"

namespace engine {
class Collider;
}

namespace game {

class MergePushEffect : public engine::Behaviour<MergePushEffect> {
 public:
  float pushRadius = 1.6f;
  // The smallest and the largest push the setting can choose.
  engine::Vec2 minMaxPushMagnitude{0.0f};
  float pushMagnitude = 0;
  engine::Vec2 pushPosition{0.0f};

  void Awake() override;
  void OnDestroy() override;

  void MergeProcessedCallback(FruitType fruitType, engine::Vec2 mergePos);
  // The push setting, 0..1.
  void PushMagnitudeChangedCallback(float newPushMagnitude);

 private:
  std::vector<engine::Subscription> subscriptions_;
  std::vector<engine::Collider*> nearby_;  // kept between merges so a push allocates nothing
};

}  // namespace game

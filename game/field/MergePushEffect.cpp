/*
 * Pushes pieces near a merge outwards with a force whose strength follows the player's setting.
 * The setting event updates pushMagnitude, and the next merge event uses the value held at that
 * moment; distance inside the radius does not change the force.
 */
#include "game/field/MergePushEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/field/Fruit.h"
#include "game/field/MergeManager.h"
#include "game/sound/SettingsManager.h"

namespace game {

void MergePushEffect::Awake() {
  subscriptions_.push_back(
      MergeManager::onMergeProcessed.Subscribe([this](FruitType t, engine::Vec2 p) { MergeProcessedCallback(t, p); }));
  subscriptions_.push_back(
      SettingsManager::onPushMagnitudeChanged.Subscribe([this](float v) { PushMagnitudeChangedCallback(v); }));
}

void MergePushEffect::OnDestroy() { subscriptions_.clear(); }

void MergePushEffect::MergeProcessedCallback(FruitType, engine::Vec2 mergePos) {
  pushPosition = mergePos;
  for (engine::Collider* collider : engine::Physics::OverlapCircleAll(mergePos, pushRadius, nearby_)) {
    engine::GameObject* object = collider->gameObject();
    // Other colliders in the circle, which carry no piece, are left alone.
    if (!object->GetComponent<Fruit>()) continue;
    engine::Vec2 away = engine::Vec2(object->transform().position()) - mergePos;
    float length = glm::length(away);
    // A piece exactly on the merge point has no direction, so it gets a zero force rather than a
    // division by zero.
    engine::Vec2 direction = length > 1e-5f ? away / length : engine::Vec2(0.0f);
    if (auto* body = object->GetComponent<engine::Rigidbody>())
      body->AddForce(engine::Vec3(direction * pushMagnitude, 0.0f));
  }
}

void MergePushEffect::PushMagnitudeChangedCallback(float newPushMagnitude) {
  float low = minMaxPushMagnitude.x;
  float high = minMaxPushMagnitude.y;
  // The setting is clamped, then mapped onto the range: 0.25 between 2 and 10 gives 4.
  pushMagnitude = low + std::clamp(newPushMagnitude, 0.0f, 1.0f) * (high - low);
}

}  // namespace game

#pragma once
// A flat sub-part of a piece with merge reports of its own. Nothing listens to its events, so
// its lasting effect is its own canBeMerged.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameTypes.h"

namespace game {

class Children : public engine::Behaviour<Children> {
 public:
  static inline engine::Event<Children*> onMerge{"Children.onMerge"};
  static inline engine::Event<Children*, Children*> onCollisionWithFruits{"Children.onCollisionWithFruits"};

  FruitType fruitType = FruitType::Unu;
  bool canBeMerged = false;
  bool hasCollided = false;
  engine::GameObject* parent = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void Hopala();
  FruitType GetFruitType() const { return fruitType; }
  bool CanBeMerged() const { return canBeMerged; }
  bool HasCollided() const { return hasCollided; }
  bool ShouldIgnoreCollision(const engine::GameObject* otherObject) const;

 private:
  void CanBeMergedCalllback() { canBeMerged = true; }
  void Touch(engine::GameObject* otherObject);

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

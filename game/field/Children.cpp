#include "game/field/Children.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/field/PieceParts.h"

namespace game {

void Children::Awake() {
  subscriptions_.push_back(MergeManager::onMergeAndReviveOff.Subscribe([this] { CanBeMergedCalllback(); }));
}

void Children::Start() {
  // The part's collider and its parent's never meet: a collider without a body of its own is a
  // shape of the parent's body, and one body's shapes do not touch each other.
  canBeMerged = true;
}

void Children::OnDestroy() { subscriptions_.clear(); }

void Children::VisitReferences(engine::ReferenceMap& map) { map(parent); }

void Children::OnCollisionEnter(const engine::Collision& collision) { Touch(collision.gameObject); }

void Children::OnCollisionStay(const engine::Collision& collision) { Touch(collision.gameObject); }

void Children::OnTriggerEnter(engine::Collider& other) { Touch(other.gameObject()); }

bool Children::ShouldIgnoreCollision(const engine::GameObject* otherObject) const {
  return IsOwnPart(gameObject(), otherObject);
}

void Children::Touch(engine::GameObject* otherObject) {
  if (!FruitManager::Instance || !FruitManager::Instance->allowMerge || !canBeMerged || !otherObject) return;
  Children* taken = nullptr;
  for (engine::Collider* c : otherObject->GetComponents<engine::Collider>()) {
    if (ShouldIgnoreCollision(otherObject)) return;
    if (auto* part = c->gameObject()->GetComponent<Children>(); part && part->fruitType == fruitType) taken = part;
  }
  if (!taken) return;
  onCollisionWithFruits.Raise(this, taken);
  canBeMerged = false;
  onMerge.Raise(this);
}

void Children::Hopala() { engine::Destroy(parent); }

}  // namespace game

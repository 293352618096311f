/*
 * Sends the contacts of a sub-part's collider up to the Fruit found above it in Start, which
 * decides whether they count as a merge. Contacts with walls are dropped here.
 */
#include "game/field/CollisionForwarder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/field/Fruit.h"
#include "game/field/PieceParts.h"

namespace game {

void CollisionForwarder::Start() { parentFruit = gameObject()->GetComponentInParent<Fruit>(); }

void CollisionForwarder::VisitReferences(engine::ReferenceMap& map) { map(parentFruit); }

void CollisionForwarder::OnCollisionEnter(const engine::Collision& collision) {
  // Needs no own-part test: Fruit::ReportContactWith drops contacts between parts of one piece.
  // Fruit's touched flag is not set on this path.
  if (!IsOnWalls(collision.gameObject) && parentFruit) parentFruit->ManageCollision(collision);
}

void CollisionForwarder::OnTriggerEnter(engine::Collider& other) {
  if (!IsOnWalls(other.gameObject()) && !ShouldIgnoreCollision(other.gameObject()) && parentFruit)
    parentFruit->ManageTrigger(other);
}

bool CollisionForwarder::ShouldIgnoreCollision(const engine::GameObject* otherObject) const {
  return IsOwnPart(gameObject(), otherObject);
}

}  // namespace game

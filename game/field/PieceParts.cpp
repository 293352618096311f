/*
 * Answers whether an object is a wall and whether two objects sit on one line of parentage, so
 * that contacts between a piece's own parts can be told apart.
 */
#include "game/field/PieceParts.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

namespace game {

bool IsOnWalls(const engine::GameObject* object) {
  static const int walls = engine::LayerMask::NameToLayer("Walls");
  return object && object->layer == walls;
}

bool IsChildOfImmediate(const engine::Transform* child, const engine::Transform* parent) {
  if (child == parent) return true;
  for (int i = 0; i < parent->childCount(); ++i)
    if (IsChildOfImmediate(child, parent->GetChild(i))) return true;
  return false;
}

bool IsOwnPart(const engine::GameObject* self, const engine::GameObject* other) {
  const engine::Transform* own = &self->transform();
  const engine::Transform* theirs = &other->transform();
  // The subtree walk only goes down from its second argument, so both directions are asked.
  return other == self || IsChildOfImmediate(theirs, own) || IsChildOfImmediate(own, theirs);
}

}  // namespace game

#pragma once
// Rules the piece components share about what they touch.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Walls of the container are the objects on the physics layer "Walls".
bool IsOnWalls(const engine::GameObject* object);

// `child` is `parent` or lies anywhere in its subtree.
bool IsChildOfImmediate(const engine::Transform* child, const engine::Transform* parent);

// A sub-part ignores contacts with itself, with what lies inside it and with what holds it.
bool IsOwnPart(const engine::GameObject* self, const engine::GameObject* other);

}  // namespace game

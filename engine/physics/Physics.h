#pragma once
// Queries against the active scene's physics world (see PhysicsWorld for their rules).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace Physics {
// False without an active scene.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = PhysicsWorld::kInfinity,
             std::uint32_t layerMask = LayerMask::kEverything);
// `found` is cleared, and stays empty without an active scene.
const std::vector<Collider*>& OverlapCircleAll(Vec2 center, float radius, std::vector<Collider*>& found,
                                               std::uint32_t layerMask = LayerMask::kEverything);
}  // namespace Physics

}  // namespace engine

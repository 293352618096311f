/*
 * Forwards queries to the physics world of the active scene, looked up afresh on each call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine::Physics {

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  Scene* scene = Scenes().activeScene();
  // Without a scene the && stops early and `hit` keeps its old contents.
  return scene && scene->physics().Raycast(origin, direction, hit, maxDistance, layerMask);
}

const std::vector<Collider*>& OverlapCircleAll(Vec2 center, float radius, std::vector<Collider*>& found,
                                               std::uint32_t layerMask) {
  Scene* scene = Scenes().activeScene();
  if (!scene) {
    // Drops results left from an earlier call.
    found.clear();
    return found;
  }
  return scene->physics().OverlapCircleAll(center, radius, found, layerMask);
}

}  // namespace engine::Physics

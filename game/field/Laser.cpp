/*
 * Redraws a two-point line each frame, from this object straight down to the ray's hit, or to a
 * fixed length when nothing is hit.
 */
#include "game/field/Laser.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

namespace game {

namespace {
constexpr float kMissLength = 1000;
}

void Laser::Start() { lr = GetComponent<engine::LineRenderer>(); }

void Laser::VisitReferences(engine::ReferenceMap& map) { map(lr); }

void Laser::Update() {
  if (!lr) return;
  engine::Vec3 origin = transform()->position();
  lr->SetPosition(0, origin);
  engine::RaycastHit hit;
  engine::Vec3 down(0, -1, 0);
  // The mask lists layers to skip, so its bits are inverted; 0 tests them all.
  bool found = engine::Physics::Raycast(origin, down, hit, engine::PhysicsWorld::kInfinity, ~layerMaskToIgnore);
  lr->SetPosition(1, found ? hit.point : origin + down * kMissLength);
}

}  // namespace game

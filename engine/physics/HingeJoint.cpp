/*
 * Keeps a Box2D revolute joint in step with the component's fields. Enabling registers the hinge
 * with its scene's world, whose transform sync then calls Sync again before steps and queries;
 * Sync builds, rebuilds or locks the joint as needed. The world clears the joint pointer when
 * Box2D destroys a body under it, so a later Sync can build anew.
 */
#include "engine/physics/HingeJoint.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

HingeJoint::~HingeJoint() {
  if (!live_.world) return;
  DestroyJoint();
  live_.world->RemoveJoint(*this);
}

void HingeJoint::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Of(*gameObject());
  if (!world) {
    Log::Warning("HingeJoint on {} is outside any scene and holds nothing", gameObject()->name);
    return;
  }
  live_.world = world;
  world->AddJoint(*this);
  Sync();  // or at the first step that finds both bodies there
}

void HingeJoint::OnDisable() {
  if (!live_.world) return;
  // Needs the world pointer, so it comes before that is cleared.
  DestroyJoint();
  live_.world->RemoveJoint(*this);
  live_.world = nullptr;
}

void HingeJoint::VisitReferences(ReferenceMap& map) { map(connectedBody); }

float HingeJoint::angle() const {
  return live_.joint ? static_cast<const b2RevoluteJoint*>(live_.joint)->GetJointAngle() : 0.0f;
}

void HingeJoint::DestroyJoint() {
  if (!live_.joint) return;
  live_.world->box2d().DestroyJoint(live_.joint);
  live_.joint = nullptr;
}

void HingeJoint::Sync() {
  // The bodies and pivot are set when the joint is created, so a change to either field means a
  // new joint, whose angle counts from zero again.
  if (live_.joint && (connectedBody != live_.builtConnectedBody || anchor != live_.builtAnchor)) DestroyJoint();
  if (!live_.joint) {
    Rigidbody* own = GetComponent<Rigidbody>();
    if (!own || !own->inWorld() || own->live_.world != live_.world) return;
    b2Body* other = nullptr;
    if (!connectedBody) other = live_.world->groundBody();
    else if (connectedBody != own && connectedBody->inWorld() && connectedBody->live_.world == live_.world)
      other = connectedBody->live_.body;
    if (!other) return;
    Vec3 pivot = transform()->TransformPoint(anchor);
    bool finite = std::isfinite(pivot.x) && std::isfinite(pivot.y);
    if (!finite && !live_.pivotRefused)
      Log::Error("HingeJoint on {}: refused a pivot ({}, {}) that is not finite; it holds nothing until it is",
                 gameObject()->name, pivot.x, pivot.y);
    live_.pivotRefused = !finite;
    if (!finite) return;
    b2RevoluteJointDef def;
    // The connected body goes first, so the joint angle is this body's turn relative to it.
    def.Initialize(other, own->live_.body, b2Vec2(pivot.x, pivot.y));
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    live_.joint = live_.world->box2d().CreateJoint(&def);
    live_.builtConnectedBody = connectedBody;
    live_.builtAnchor = anchor;
    live_.locked = false;
  }
  // Written as a negation so that a NaN z locks the hinge too.
  bool locked = !(std::abs(axis.z) > 0);
  if (locked != live_.locked) ApplyLock(locked);
}

void HingeJoint::ApplyLock(bool locked) {
  auto* joint = static_cast<b2RevoluteJoint*>(live_.joint);
  if (locked) {
    // Held at the angle it has now.
    float angle = joint->GetJointAngle();
    // Equal limits leave no play: at 0.5 radians both bounds become 0.5.
    joint->SetLimits(angle, angle);
  }
  joint->EnableLimit(locked);
  joint->GetBodyB()->SetAwake(true);
  live_.locked = locked;
}

}  // namespace engine

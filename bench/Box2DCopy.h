#pragma once
// A bare Box2D world holding a copy of the bodies of an engine's physics world as they are now:
// bodies in creation order with their poses, velocities, damping, sleep state and mass, their
// fixtures, the hinges between them, and the engine's layer filter. No listener: stepping it is
// what Box2D alone costs for the same bodies.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

class Box2DCopy {
 public:
  explicit Box2DCopy(const engine::PhysicsWorld& original) : world_(original.box2dWorld().GetGravity()) {
    for (int a = 0; a < engine::LayerMask::kLayerCount; ++a)
      for (int b = 0; b < engine::LayerMask::kLayerCount; ++b)
        filter_.collides[static_cast<size_t>(a)][static_cast<size_t>(b)] = !original.GetIgnoreLayerCollision(a, b);
    world_.SetContactFilter(&filter_);

    // Only read, but not all of Box2D's getters are const.
    b2World& from = const_cast<b2World&>(original.box2dWorld());
    // Box2D lists the newest first.
    std::vector<b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());
    std::unordered_map<b2Body*, b2Body*> copies;
    for (b2Body* b : bodies) {
      b2BodyDef def;
      def.type = b->GetType();
      def.position = b->GetPosition();
      def.angle = b->GetAngle();
      def.linearVelocity = b->GetLinearVelocity();
      def.angularVelocity = b->GetAngularVelocity();
      def.linearDamping = b->GetLinearDamping();
      def.angularDamping = b->GetAngularDamping();
      def.allowSleep = b->IsSleepingAllowed();
      def.awake = b->IsAwake();
      def.fixedRotation = b->IsFixedRotation();
      def.bullet = b->IsBullet();
      def.enabled = b->IsEnabled();
      def.gravityScale = b->GetGravityScale();
      b2Body* copy = world_.CreateBody(&def);
      copies[b] = copy;
      std::vector<b2Fixture*> fixtures;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
      std::reverse(fixtures.begin(), fixtures.end());
      for (b2Fixture* f : fixtures) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.restitutionThreshold = f->GetRestitutionThreshold();
        fd.density = f->GetDensity();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        const auto* collider = reinterpret_cast<const engine::Collider*>(f->GetUserData().pointer);
        fd.userData.pointer = static_cast<std::uintptr_t>(Layer(collider->gameObject()->layer));
        copy->CreateFixture(&fd);
      }
      if (b->GetType() == b2_dynamicBody) {
        b2MassData mass;
        b->GetMassData(&mass);
        copy->SetMassData(&mass);
      }
    }
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
      if (j->GetType() != e_revoluteJoint) continue;
      auto* hinge = static_cast<b2RevoluteJoint*>(j);
      b2RevoluteJointDef def;
      def.bodyA = copies.at(hinge->GetBodyA());
      def.bodyB = copies.at(hinge->GetBodyB());
      def.localAnchorA = hinge->GetLocalAnchorA();
      def.localAnchorB = hinge->GetLocalAnchorB();
      def.referenceAngle = hinge->GetReferenceAngle();
      def.enableLimit = hinge->IsLimitEnabled();
      def.lowerAngle = hinge->GetLowerLimit();
      def.upperAngle = hinge->GetUpperLimit();
      def.enableMotor = hinge->IsMotorEnabled();
      def.motorSpeed = hinge->GetMotorSpeed();
      def.maxMotorTorque = hinge->GetMaxMotorTorque();
      def.collideConnected = hinge->GetCollideConnected();
      world_.CreateJoint(&def);
    }
  }
  Box2DCopy(const Box2DCopy&) = delete;
  Box2DCopy& operator=(const Box2DCopy&) = delete;

  // The engine's iterations.
  void Step(float seconds) { world_.Step(seconds, 8, 3); }

  int AwakeBodies() const {
    int n = 0;
    for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
      n += b->GetType() == b2_dynamicBody && b->IsAwake() ? 1 : 0;
    return n;
  }

 private:
  static int Layer(int layer) { return layer >= 0 && layer < engine::LayerMask::kLayerCount ? layer : 0; }

  // The engine's rule: two shapes meet unless their layers are set to pass through each other.
  struct LayerFilter final : b2ContactFilter {
    std::array<std::array<bool, engine::LayerMask::kLayerCount>, engine::LayerMask::kLayerCount> collides{};
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      return collides[a->GetUserData().pointer][b->GetUserData().pointer];
    }
  };

  b2World world_;
  LayerFilter filter_;
};

// Dynamic bodies of an engine world that are awake.
inline int AwakeBodies(const engine::PhysicsWorld& world) {
  int n = 0;
  for (const b2Body* b = world.box2dWorld().GetBodyList(); b; b = b->GetNext())
    n += b->GetType() == b2_dynamicBody && b->IsAwake() ? 1 : 0;
  return n;
}

}  // namespace bench

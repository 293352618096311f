#pragma once
// A hinge between the body on this object and a connected body (or a fixed point of the world),
// turning about z at the anchor. Only the axis's z part counts in the plane: an axis with one,
// such as (0, 0, 1), turns freely; an axis without one, such as (0, 0, 0), holds the two bodies
// at the angle they have when it is set, like a weld. The fields are read before every step;
// the joint exists while it is enabled and both bodies are in the world, and its pivot is finite
// (one that is not is refused with a logged error).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class HingeJoint : public Behaviour<HingeJoint> {
 public:
  Rigidbody* connectedBody = nullptr;  // null: hinged to the world at the anchor
  Vec3 anchor{0.0f};                   // pivot in this object's own space
  Vec3 axis{0.0f, 0.0f, 1.0f};

  HingeJoint() = default;
  HingeJoint(const HingeJoint&) = default;
  ~HingeJoint() override;

  // Radians the body has turned relative to the connected one since the joint was made.
  float angle() const;

  void OnEnable() override;
  void OnDisable() override;
  void VisitReferences(ReferenceMap& map) override;

 private:
  friend class PhysicsWorld;

  struct Live {
    PhysicsWorld* world = nullptr;
    b2Joint* joint = nullptr;
    Rigidbody* builtConnectedBody = nullptr;
    Vec3 builtAnchor{0.0f};
    bool locked = false;
    bool pivotRefused = false;  // said once until the pivot is finite again

    Live() = default;
    Live(const Live&) {}
    Live& operator=(const Live&) = delete;
  };

  // Before a step: makes the joint once both bodies exist, follows the fields.
  void Sync();
  void DestroyJoint();
  void ApplyLock(bool locked);

  Live live_;
};

}  // namespace engine

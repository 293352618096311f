#pragma once
// The physics world of one scene: a Box2D world in world units, in the plane z = 0, gravity
// -9.81 on y unless set. Bodies, colliders and hinges join it when they are enabled and leave
// it when they are disabled. One fixed step brings the bodies up to date with their transforms,
// runs Box2D, writes the poses back, and gathers the contacts that began or lasted; they are
// delivered after the step returns, so reactions may create, move, deactivate or destroy
// bodies. Everything runs in a fixed order, so a run with the same inputs repeats exactly.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

class b2World;
class b2Body;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class HingeJoint;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // of the surface hit, facing the ray
  float distance = 0;
  Collider* collider = nullptr;
};

class PhysicsWorld {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec2 gravity() const;
  // A gravity that is not finite is refused with a logged error.
  void SetGravity(Vec2 gravity);

  // Colliders on these two layers pass through each other (or collide again with false).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // One fixed step; the contacts it gathers wait for DeliverContacts. A step that is not finite
  // is refused with a logged error.
  void Step(float seconds);
  // Calls OnCollisionEnter (a contact began), OnCollisionStay (every later step it lasts while
  // either body is awake: a sleeping pair is as it was) and OnTriggerEnter on every enabled
  // component of the collider's object and of its body's object, on both sides, ordered by the
  // colliders' age. Contacts that no component on either side hears are not gathered at all.
  // A report is dropped once either collider has left the world or its object was deactivated
  // during the delivery.
  void DeliverContacts();
  // Shows interpolating bodies at `alpha` (0..1) of the way from the previous step's pose to
  // the last one. Called once a frame, after the fixed steps.
  void Interpolate(float alpha);

  // The nearest collider on the ray (triggers included). A ray parallel to the plane is cast
  // in it; a ray that crosses the plane hits the collider holding the crossing point. A ray from
  // a point that is not finite hits nothing.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
               std::uint32_t layerMask = LayerMask::kEverything);
  // Colliders whose shape overlaps the circle, oldest first; none for a circle that is not finite.
  // They replace what `found` held, and `found` is returned: a caller that keeps its buffer
  // queries without allocating.
  const std::vector<Collider*>& OverlapCircleAll(Vec2 center, float radius, std::vector<Collider*>& found,
                                                 std::uint32_t layerMask = LayerMask::kEverything);

  // Puts bodies where code moved their transforms and shapes to their objects' scale; done by
  // Step and by every query.
  void SyncTransforms();

  // The Box2D world itself, read-only: benchmarks step a copy of the same bodies bare.
  const b2World& box2dWorld() const;

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class HingeJoint;
  struct Box2D;

  // The world of the scene an object lives in; null for objects outside any scene.
  static PhysicsWorld* Of(const GameObject& object);
  // Turn about z of a rotation: the heading of its x axis in the plane.
  static float AngleAboutZ(Quat rotation);

  // The latest change stamps of a chain of transforms, from an object up to the top of its tree.
  struct ChainStamps {
    std::uint64_t change = 0;
    std::uint64_t scale = 0;
  };
  // The chain last looked at, while no transform has changed since: the bodies of a pile mostly
  // share a parent, whose chain is then walked once.
  struct ChainMemo {
    const GameObject* object = nullptr;
    std::uint64_t count = 0;
    ChainStamps stamps;
  };
  static ChainMemo lastChain_;
  static ChainStamps StampsFrom(const GameObject* object) {
    if (object == lastChain_.object && Transform::changeCount() == lastChain_.count) return lastChain_.stamps;
    return WalkStamps(object);
  }
  static ChainStamps WalkStamps(const GameObject* object);
  // Marks the transforms of an object and all above it as followed (see Transform::Follow): the
  // bodies and shapes are looked at again when one of them changes.
  static void Follow(GameObject* object);

  b2World& box2d();
  // The body hinges without a connected body hold on to.
  b2Body* groundBody();
  bool ShouldCollideLayers(int layerA, int layerB) const;
  bool ShouldCollide(const Collider& a, const Collider& b) const;
  unsigned NextSerial() { return nextSerial_++; }

  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void MarkForSync(Rigidbody& body);
  void MarkForSync(Collider& collider);
  // A move is pending: the body is stepped even while it sleeps.
  void Unsettle(Rigidbody& body);
  void AddJoint(HingeJoint& joint);
  void RemoveJoint(HingeJoint& joint);
  void SortBodies();
  void GatherLastingContacts();

  std::unique_ptr<Box2D> box2d_;
  // What the steps read of every body and shape, close together: a step reads nothing else of
  // one at rest that nothing has changed.
  struct BodySlot {
    Rigidbody* rigidbody;
    b2Body* body;
    bool settled = false;  // see Rigidbody::EndStep
    bool needsSync = true;
  };
  struct ColliderSlot {
    Collider* collider;
    bool needsSync = false;  // marked when it is attached
  };
  // Everything enabled in this world, in the order it joined (bodies sorted before a step).
  std::vector<BodySlot> bodies_;
  std::vector<ColliderSlot> colliders_;
  // Some body or shape is marked, and the count of transforms' changes when SyncTransforms
  // began: while no followed transform has changed since, only marked ones need looking at.
  bool anyNeedsSync_ = false;
  std::uint64_t syncedThrough_ = 0;
  std::vector<HingeJoint*> joints_;
  bool bodiesSorted_ = true;
  // Room for the bodies a moving body keeps in place below it, kept from step to step.
  std::vector<Rigidbody*> showBelow_;
  std::array<std::uint32_t, LayerMask::kLayerCount> collidesWith_;
  unsigned nextSerial_ = 1;
};

inline PhysicsWorld::ChainMemo PhysicsWorld::lastChain_;

}  // namespace engine

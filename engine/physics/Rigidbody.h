#pragma once
// A body under physics. It moves in the plane z = 0 and turns about z; colliders on its object
// and on child objects without a body of their own are its shape. What is set on it counts from
// the next step, so it may be changed at any time. The transform and the body follow each
// other: a transform moved by code puts the body there before the next step, and after a step
// the body's pose is written back to the transform. Values that are not finite never reach the
// physics: a pose, velocity, force or move that is not is refused with a logged error, and the
// body goes on as it was (a transform moved to such a pose is put back on the body).
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class ForceMode {
  Force,    // newtons, over the next step
  Impulse,  // newton-seconds, at once
};

class Rigidbody : public Behaviour<Rigidbody> {
 public:
  // Kinematic: moved only by code and MovePosition / MoveRotation; pushes dynamic bodies and is
  // not pushed back.
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic) { Set(isKinematic_, kinematic); }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { Set(useGravity_, use); }
  // The transform shows the pose between the last two steps, smoothing motion when frames and
  // steps do not line up; it then lags one step behind the body.
  bool interpolate = false;
  // Linear and angular damping, per second.
  float drag() const { return drag_; }
  void SetDrag(float perSecond) { Set(drag_, perSecond); }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond) { Set(angularDrag_, perSecond); }

  Rigidbody() = default;
  Rigidbody(const Rigidbody&) = default;
  ~Rigidbody() override;

  // The body's own pose (the transform may show an interpolated one); the transform's when the
  // body is not in a world.
  Vec3 position() const;
  Quat rotation() const;
  // z is always 0. Setting the velocity of a kinematic body has no effect.
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  // Radians per second about z.
  float angularVelocity() const;
  void SetAngularVelocity(float radiansPerSecond);
  float speed() const;
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // A kinematic body travels to the target during the next step, pushing what it meets on the
  // way; a dynamic one is put there at the next step. The last call before a step counts.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class HingeJoint;

  struct Pose {
    Vec2 position{0.0f};
    float angle = 0;
    friend bool operator==(const Pose&, const Pose&) = default;
  };
  // What a body is in its world now; a copy of the component starts outside any world. What
  // every step reads of a resting body comes first, close together.
  struct Live {
    b2Body* body = nullptr;
    PhysicsWorld* world = nullptr;
    unsigned index = 0;  // in the world's list of bodies
    bool appliedKinematic = false;
    bool hasMoveTarget = false;
    bool hasRotationTarget = false;
    // Whether the transform's world pose was the synced one in the parent's frame as of
    // `syncedStamp`: while its own pose has not changed since, so does the world pose.
    bool syncedLocalKnown = false;
    // Whether `frame` was worked out from the chain above as it was at `frameStamp`.
    bool frameKnown = false;
    // Each said once until the value is right again.
    bool poseRefused = false;
    bool dampingRefused = false;
    // The body's gravity scale and damping as last set, so reading them needs no trip to the body.
    float appliedGravityScale = 0;
    float appliedDrag = 0;
    float appliedAngularDrag = 0;
    // Counts of the transforms' changes (see Transform::changeCount).
    std::uint64_t syncedStamp = 0;
    std::uint64_t frameStamp = 0;
    const GameObject* frameParent = nullptr;
    Pose shown;     // the pose last written to the transform
    Pose previous;  // before the last step, for interpolation

    unsigned serial = 0;  // creation order in the world, for a fixed processing order
    int depth = 0;        // parents write their pose back before their children
    // The transform's world pose as last read or written, to notice code moving it.
    Vec3 syncedPosition{0.0f};
    Quat syncedRotation = kIdentityRotation;
    Vec2 moveTarget{0.0f};
    float rotationTarget = 0;
    // Whether any object below carries a body, as of sceneTreeVersion.
    unsigned belowVersion = 0;
    bool bodiesBelow = false;
    // The frame of the object's parent, worked out again only when the chain above changes.
    ParentFrame frame;

    Live() = default;
    Live(const Live&) {}
    Live& operator=(const Live&) = delete;
  };


  // A field the step takes: set, the body is looked at again before the next step.
  template <class T>
  void Set(T& field, T value) {
    field = std::move(value);
    MarkForSync();
  }
  void MarkForSync();
  bool inWorld() const { return live_.body != nullptr; }
  // keepColliders: its colliders join the next body up, or stand as fixed shapes.
  void DestroyBody(bool keepColliders);
  // Before a step: fields, a transform moved by code, pending moves.
  void SyncFromTransform();
  // Moved by code: the body is put where the transform is.
  void JumpToTransform();
  // Takes drag and angular drag, or refuses them.
  void ApplyDamping();
  void BeginStep(float seconds);
  // After a step: ends pending moves, writes the new pose to the transform, and tells whether
  // it is settled: asleep where the step before left it, with no move pending. While Box2D keeps
  // it asleep it stays there (whatever moves it wakes it), so a step has nothing to do with it.
  bool EndStep();
  void Interpolate(float alpha);
  Pose BodyPose() const;
  // The frame of the object's parent as it is now.
  const ParentFrame& Frame();
  // The chain above is as it was when the frame was worked out (as of `frameStamp`); a walk
  // that finds it so brings the stamp up to now, so the next look needs no walk.
  bool ChainAboveUnchanged();
  void RefreshFrame();
  void Show(Pose pose);
  void RememberTransform();
  // The transform shows the pose last synced with the body.
  bool InSync();
  // InSync without working anything out: the transform and the chain above it are as synced.
  bool TransformUnchanged();
  // InSync the long way: the world pose worked out and compared.
  bool WorkOutInSync();
  // Some object below this one has a body of its own.
  bool HasBodiesBelow();
  // A transform whose pose is not finite: logged (once), then put back where the body is.
  void RefusePose(Pose pose);
  // Logs `what` and returns false when a value given to the body is not finite.
  bool Accepts(bool finite, const char* what) const;

  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Live live_;
};

}  // namespace engine

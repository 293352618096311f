#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SameBits.h"

namespace engine {

namespace {
constexpr Vec3 kZ{0.0f, 0.0f, 1.0f};

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Vec2 position, float angle) { return Finite(Vec3(position, angle)); }
// Box2D takes damping of at least 0.
bool ValidDamping(float perSecond) { return perSecond >= 0 && std::isfinite(perSecond); }

// The shortest turn from one angle to another, in -pi..pi.
float TurnBetween(float from, float to) { return std::remainder(to - from, 2.0f * std::numbers::pi_v<float>); }
}  // namespace

Rigidbody::~Rigidbody() { DestroyBody(false); }

void Rigidbody::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Of(*gameObject());
  if (!world) {
    Log::Warning("Rigidbody on {} is outside any scene and does not move", gameObject()->name);
    return;
  }
  Transform& t = *transform();
  Vec3 position = t.position();
  Quat rotation = t.rotation();
  Pose pose{Vec2(position), PhysicsWorld::AngleAboutZ(rotation)};
  // A pose that is not finite is refused: the body starts at the origin.
  bool finite = Finite(pose.position, pose.angle);
  b2BodyDef def;
  def.type = isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
  if (finite) {
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
  }
  def.gravityScale = useGravity_ ? 1.0f : 0.0f;
  // Damping is taken (or refused) before the first step.
  def.linearDamping = 0;
  def.angularDamping = 0;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  live_.world = world;
  live_.body = world->box2d().CreateBody(&def);
  live_.appliedKinematic = isKinematic_;
  live_.appliedGravityScale = def.gravityScale;
  live_.appliedDrag = def.linearDamping;
  live_.appliedAngularDrag = def.angularDamping;
  live_.syncedPosition = position;
  live_.syncedRotation = rotation;
  live_.syncedLocalKnown = false;
  live_.shown = live_.previous = BodyPose();
  live_.hasMoveTarget = live_.hasRotationTarget = false;
  live_.poseRefused = false;
  if (!finite) RefusePose(pose);
  world->AddBody(*this);
  // Colliders below that stood alone, or belonged to a body further up, are this body's now.
  gameObject()->VisitTree(false, [world](const GameObject& o) {
    for (auto& c : o.components())
      if (auto* collider = ComponentCast<Collider>(c.get()); collider && collider->live_.world == world) collider->Reattach();
    return true;
  });
}

void Rigidbody::OnDisable() { DestroyBody(true); }

void Rigidbody::DestroyBody(bool keepColliders) {
  if (!live_.world) return;
  PhysicsWorld& world = *live_.world;
  std::vector<Collider*> own;
  for (const PhysicsWorld::ColliderSlot& slot : world.colliders_)
    if (slot.collider->live_.rigidbody == this) own.push_back(slot.collider);
  for (Collider* c : own) c->Detach();
  // Joints on the body go with it (the world's destruction listener tells them).
  world.box2d().DestroyBody(live_.body);
  live_.body = nullptr;
  live_.world = nullptr;
  world.RemoveBody(*this);
  // Switched off on an active object: its colliders stay, as fixed shapes or on a body further
  // up. When the object goes inactive they are switched off right after this.
  if (keepColliders && gameObject()->activeInHierarchy())
    for (Collider* c : own) c->Attach();
}

Rigidbody::Pose Rigidbody::BodyPose() const {
  b2Vec2 p = live_.body->GetPosition();
  return {Vec2(p.x, p.y), live_.body->GetAngle()};
}

Vec3 Rigidbody::position() const {
  if (!inWorld()) return transform()->position();
  return Vec3(BodyPose().position, live_.syncedPosition.z);
}

Quat Rigidbody::rotation() const {
  if (!inWorld()) return transform()->rotation();
  return glm::normalize(glm::angleAxis(live_.body->GetAngle() - live_.shown.angle, kZ) * live_.syncedRotation);
}

Vec3 Rigidbody::velocity() const {
  if (!inWorld()) return Vec3(0.0f);
  b2Vec2 v = live_.body->GetLinearVelocity();
  return {v.x, v.y, 0.0f};
}

bool Rigidbody::Accepts(bool finite, const char* what) const {
  if (!finite) Log::Error("Rigidbody on {}: refused {} that is not finite", gameObject()->name, what);
  return finite;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (!Accepts(Finite(velocity), "a velocity")) return;
  if (inWorld() && !isKinematic_) live_.body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody::angularVelocity() const { return inWorld() ? live_.body->GetAngularVelocity() : 0.0f; }

void Rigidbody::SetAngularVelocity(float radiansPerSecond) {
  if (!Accepts(std::isfinite(radiansPerSecond), "an angular velocity")) return;
  if (inWorld() && !isKinematic_) live_.body->SetAngularVelocity(radiansPerSecond);
}

float Rigidbody::speed() const { return glm::length(velocity()); }

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!Accepts(Finite(force), "a force")) return;
  if (!inWorld() || isKinematic_) return;
  b2Vec2 f(force.x, force.y);
  if (mode == ForceMode::Impulse) live_.body->ApplyLinearImpulseToCenter(f, true);
  else live_.body->ApplyForceToCenter(f, true);
}

void Rigidbody::MovePosition(Vec3 position) {
  if (!Accepts(Finite(position), "a move to a position")) return;
  if (!inWorld()) return;
  live_.hasMoveTarget = true;
  live_.world->Unsettle(*this);
  live_.moveTarget = Vec2(position.x, position.y);
}

void Rigidbody::MoveRotation(Quat rotation) {
  float angle = PhysicsWorld::AngleAboutZ(rotation);
  if (!Accepts(std::isfinite(angle), "a turn to a rotation")) return;
  if (!inWorld()) return;
  live_.hasRotationTarget = true;
  live_.world->Unsettle(*this);
  live_.rotationTarget = angle;
}

inline bool Rigidbody::ChainAboveUnchanged() {
  // Every transform above is followed, and a change of one always counts: only a body's own
  // pose written back goes uncounted, and only while no body stands below it.
  if (Transform::followedChange() <= live_.frameStamp) return true;
  if (PhysicsWorld::StampsFrom(live_.frameParent).change > live_.frameStamp) return false;
  live_.frameStamp = Transform::changeCount();
  return true;
}

inline const ParentFrame& Rigidbody::Frame() {
  if (!live_.frameKnown || gameObject()->parent() != live_.frameParent || !ChainAboveUnchanged()) RefreshFrame();
  return live_.frame;
}

void Rigidbody::RefreshFrame() {
  live_.frame = ParentFrame(gameObject()->transform());
  live_.frameParent = gameObject()->parent();
  live_.frameStamp = Transform::changeCount();
  live_.frameKnown = true;
  live_.syncedLocalKnown = false;
  // Whatever changes in the chain above from now on is looked at.
  PhysicsWorld::Follow(gameObject());
}

void Rigidbody::RememberTransform() {
  const ParentFrame& frame = Frame();
  const Transform& t = *transform();
  live_.syncedPosition = frame.Position(t);
  live_.syncedRotation = frame.Rotation(t);
  // What InSync would find: the same arithmetic on the same values, equal unless not a number.
  live_.syncedLocalKnown = live_.syncedPosition == live_.syncedPosition && live_.syncedRotation == live_.syncedRotation;
  live_.syncedStamp = Transform::changeCount();
  // A pose that is not a number is looked at again at every step, as moved by code.
  if (!live_.syncedLocalKnown) MarkForSync();
}

// The quick half of InSync, inlined where every step asks it of every body.
inline bool Rigidbody::TransformUnchanged() {
  // A transform unchanged since it was synced is still under the parent its frame was worked out
  // for (going under another is a change), so only that parent's chain needs looking at.
  return live_.syncedLocalKnown && gameObject()->transform().changeStamp() <= live_.syncedStamp && ChainAboveUnchanged();
}

void Rigidbody::MarkForSync() {
  if (live_.world) live_.world->MarkForSync(*this);
}

void Rigidbody::SyncFromTransform() {
  // At rest, with its fields as they were: nothing to take.
  if (isKinematic_ == live_.appliedKinematic && live_.appliedGravityScale == (useGravity_ ? 1.0f : 0.0f) &&
      drag_ == live_.appliedDrag && angularDrag_ == live_.appliedAngularDrag && !live_.dampingRefused &&
      TransformUnchanged())
    return;
  b2Body& body = *live_.body;
  if (isKinematic_ != live_.appliedKinematic) {
    body.SetType(isKinematic_ ? b2_kinematicBody : b2_dynamicBody);
    // A kinematic body moves only when told to, not on with what it had.
    if (isKinematic_) {
      body.SetLinearVelocity(b2Vec2_zero);
      body.SetAngularVelocity(0.0f);
    }
    live_.appliedKinematic = isKinematic_;
  }
  float gravityScale = useGravity_ ? 1.0f : 0.0f;
  if (live_.appliedGravityScale != gravityScale) {
    body.SetGravityScale(gravityScale);
    body.SetAwake(true);
    live_.appliedGravityScale = gravityScale;
  }
  // The damping the body has is valid, so the same again needs no more checks.
  if (drag_ == live_.appliedDrag && angularDrag_ == live_.appliedAngularDrag) live_.dampingRefused = false;
  else ApplyDamping();

  if (!InSync()) JumpToTransform();
}

void Rigidbody::JumpToTransform() {
  b2Body& body = *live_.body;
  const Transform& t = *transform();
  const ParentFrame& frame = Frame();
  Vec3 position = frame.Position(t);
  Quat rotation = frame.Rotation(t);
  // Moved by code: the body jumps there and keeps its velocity.
  Pose pose{Vec2(position.x, position.y), PhysicsWorld::AngleAboutZ(rotation)};
  if (!Finite(pose.position, pose.angle)) return RefusePose(pose);
  live_.poseRefused = false;
  body.SetTransform(ToB2(pose.position), pose.angle);
  body.SetAwake(true);
  live_.syncedPosition = position;
  live_.syncedRotation = rotation;
  live_.syncedLocalKnown = false;
  live_.shown = live_.previous = pose;
}

void Rigidbody::ApplyDamping() {
  b2Body& body = *live_.body;
  bool dampingValid = ValidDamping(drag_) && ValidDamping(angularDrag_);
  if (!dampingValid && !live_.dampingRefused)
    Log::Error("Rigidbody on {}: refused a drag {} or angular drag {} that is not a finite amount of at least 0",
               gameObject()->name, drag_, angularDrag_);
  live_.dampingRefused = !dampingValid;
  if (ValidDamping(drag_) && live_.appliedDrag != drag_) {
    body.SetLinearDamping(drag_);
    live_.appliedDrag = drag_;
  }
  if (ValidDamping(angularDrag_) && live_.appliedAngularDrag != angularDrag_) {
    body.SetAngularDamping(angularDrag_);
    live_.appliedAngularDrag = angularDrag_;
  }
}

void Rigidbody::BeginStep(float seconds) {
  b2Body& body = *live_.body;
  // Box2D gives a body without shapes no mass, and gravity would not move it; it weighs 1.
  if (body.GetType() == b2_dynamicBody && body.GetMass() == 0) {
    b2MassData unit{1.0f, body.GetLocalCenter(), 0.0f};
    body.SetMassData(&unit);
  }
  live_.previous = BodyPose();
  if (!live_.hasMoveTarget && !live_.hasRotationTarget) return;
  Pose target = live_.previous;
  if (live_.hasMoveTarget) target.position = live_.moveTarget;
  if (live_.hasRotationTarget) target.angle = live_.previous.angle + TurnBetween(live_.previous.angle, live_.rotationTarget);
  if (isKinematic_) {
    // Travel there during the step, so whatever is in the way is pushed.
    body.SetLinearVelocity(ToB2((target.position - live_.previous.position) / seconds));
    body.SetAngularVelocity((target.angle - live_.previous.angle) / seconds);
    return;
  }
  body.SetTransform(ToB2(target.position), target.angle);
  body.SetAwake(true);
  live_.hasMoveTarget = live_.hasRotationTarget = false;
  live_.previous = target;
}

bool Rigidbody::EndStep() {
  b2Body& body = *live_.body;
  if (live_.hasMoveTarget || live_.hasRotationTarget) {
    // Land exactly on the target, so a run of moves does not drift, and stop there.
    Pose landed = BodyPose();
    if (live_.hasMoveTarget) landed.position = live_.moveTarget;
    if (live_.hasRotationTarget) landed.angle = live_.previous.angle + TurnBetween(live_.previous.angle, live_.rotationTarget);
    body.SetLinearVelocity(b2Vec2_zero);
    body.SetAngularVelocity(0.0f);
    body.SetTransform(ToB2(landed.position), landed.angle);
    live_.hasMoveTarget = live_.hasRotationTarget = false;
  }
  Pose now = BodyPose();
  if (now != live_.shown) Show(now);
  return !body.IsAwake() && SameBits(now, live_.previous);
}

void Rigidbody::Interpolate(float alpha) {
  if (!interpolate) return;
  // Moved by code since the step: the next step takes it from there.
  if (!InSync()) return;
  Pose now = BodyPose();
  Pose between{glm::mix(live_.previous.position, now.position, alpha),
               live_.previous.angle + (now.angle - live_.previous.angle) * alpha};
  if (between != live_.shown) Show(between);
}

void Rigidbody::RefusePose(Pose pose) {
  if (!live_.poseRefused)
    Log::Error("Rigidbody on {}: refused a position ({}, {}) or angle {} that is not finite; the body stays where it is",
               gameObject()->name, pose.position.x, pose.position.y, pose.angle);
  live_.poseRefused = true;
  // Back on the body, turned about z only: a tilt that is not finite cannot be kept.
  Pose body = BodyPose();
  Transform& t = *transform();
  float z = std::isfinite(live_.syncedPosition.z) ? live_.syncedPosition.z : 0.0f;
  t.SetPosition(Vec3(body.position, z));
  t.SetRotation(glm::angleAxis(body.angle, kZ));
  live_.shown = live_.previous = body;
  RememberTransform();
}

void Rigidbody::Show(Pose pose) {
  Transform& t = *transform();
  // Bodies below this one (a ragdoll's limbs) stand where their own bodies are: moving this
  // transform must not carry them along, or the next step would take the shift as a move by code.
  std::vector<Rigidbody*>& below = live_.world->showBelow_;
  below.clear();
  // Without bodies below, only this body works anything out from its own pose (its shapes hang
  // from it as they are), and it takes note of the change itself: the others need not look.
  bool bodiesBelow = HasBodiesBelow();
  std::uint64_t followedBefore = Transform::followedChange();
  if (bodiesBelow) {
    const GameObject& self = *gameObject();
    for (int i = 0; i < self.childCount(); ++i)
      self.child(i)->VisitTree(true, [&](const GameObject& o) {
        for (const auto& c : o.components())
          if (auto* b = ComponentCast<Rigidbody>(c.get()); b && b->inWorld() && b->InSync()) below.push_back(b);
        return true;
      });
  }
  const ParentFrame& frame = Frame();
  frame.SetPosition(t, Vec3(pose.position, live_.syncedPosition.z));
  // Turned about z by the change only, so a tilt about x or y stays as it was.
  frame.SetRotation(t, glm::normalize(glm::angleAxis(pose.angle - live_.shown.angle, kZ) * live_.syncedRotation));
  live_.shown = pose;
  RememberTransform();
  if (!bodiesBelow) Transform::UncountFollowedSince(followedBefore);
  for (Rigidbody* b : below) {
    b->transform()->SetPosition(b->live_.syncedPosition);
    b->transform()->SetRotation(b->live_.syncedRotation);
  }
}

bool Rigidbody::InSync() {
  if (TransformUnchanged()) return true;
  Frame();
  return WorkOutInSync();
}

bool Rigidbody::WorkOutInSync() {
  const ParentFrame& frame = live_.frame;
  const Transform& t = gameObject()->transform();
  bool same = frame.Position(t) == live_.syncedPosition && frame.Rotation(t) == live_.syncedRotation;
  if (same) {
    live_.syncedLocalKnown = true;
    live_.syncedStamp = Transform::changeCount();
  }
  return same;
}

bool Rigidbody::HasBodiesBelow() {
  if (live_.belowVersion != detail::sceneTreeVersion) {
    live_.belowVersion = detail::sceneTreeVersion;
    live_.bodiesBelow = false;
    const GameObject& self = *gameObject();
    for (int i = 0; i < self.childCount() && !live_.bodiesBelow; ++i)
      self.child(i)->VisitTree(true, [&](const GameObject& o) {
        live_.bodiesBelow = o.GetComponent<Rigidbody>() != nullptr;
        return !live_.bodiesBelow;
      });
  }
  return live_.bodiesBelow;
}

}  // namespace engine

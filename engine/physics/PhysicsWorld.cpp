#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A ray whose direction has less z than this runs in the plane.
constexpr float kParallelToPlane = 1e-6f;

enum class ContactKind : std::uint8_t { Enter, Stay, Trigger };

// One contact to deliver, seen from its older collider `a`. Every field is set where it is
// made: hundreds are made a step, and clearing them first costs as much as filling them.
struct ContactReport {
  ContactReport() {}
  ContactKind kind;
  Collider* a;
  Collider* b;
  unsigned generationA;
  unsigned generationB;
  Vec2 velocityA;
  Vec2 velocityB;
  int pointCount;
  // What the contact points are worked out from, when a receiver asks: Box2D's manifold in its
  // own pair order (`swapped` when that is b before a) and the shapes' poses then. Left unset
  // for a trigger, which has no points.
  b2Manifold manifold;
  b2Transform transformA, transformB;  // of Box2D's pair order
  float radiusA, radiusB;
  bool swapped;
};

Collider* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }

bool IsTrigger(const b2Contact& contact) { return contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor(); }

Vec2 ToVec2(b2Vec2 v) { return {v.x, v.y}; }

int LayerIndex(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount ? layer : 0; }

bool InMask(const Collider& collider, std::uint32_t mask) {
  return (mask & LayerMask::Bit(collider.gameObject()->layer)) != 0;
}

}  // namespace

struct PhysicsWorld::Box2D final : b2ContactListener, b2ContactFilter, b2DestructionListener {
  explicit Box2D(PhysicsWorld& owner) : owner(owner), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
  }

  PhysicsWorld& owner;
  b2World world;
  b2Body* ground = nullptr;
  // Reports wait here until delivered; the buffers keep their room from step to step.
  std::vector<ContactReport> reports;
  // The order they are delivered in: by the serials of a and b, each step's among themselves.
  struct Delivery {
    std::uint64_t key;
    std::uint32_t report;
  };
  std::vector<Delivery> order;
  // A step's reports of contacts that began (few, sorted) and of those that lasted (found in
  // order), merged into `order`.
  std::vector<Delivery> begunOrder, lastingOrder;

  // The solid contacts touching now, in delivery order, as Box2D's begin and end events leave
  // them: the lasting contacts are found without walking every pair of overlapping boxes, and
  // come out already in order. (A collider turned into a trigger or back gets a new fixture, so
  // a contact never changes between solid and trigger.)
  struct Touching {
    std::uint64_t key;
    b2Contact* contact;
    std::uint64_t began;  // the step it began in
  };
  std::vector<Touching> touching;
  std::uint64_t steps = 0;

  // Where a contact's reports go in the delivery order: by the serial of its older collider, then
  // of the younger. A pair of colliders has one contact, so no two of a step's reports share one.
  static std::uint64_t PairKey(b2Contact& contact) {
    unsigned x = ColliderOf(contact.GetFixtureA())->live_.serial;
    unsigned y = ColliderOf(contact.GetFixtureB())->live_.serial;
    return std::uint64_t{std::min(x, y)} << 32 | std::max(x, y);
  }

  void BeginContact(b2Contact* contact) override {
    bool trigger = IsTrigger(*contact);
    if (!trigger) {
      std::uint64_t key = PairKey(*contact);
      auto at = std::upper_bound(touching.begin(), touching.end(), key,
                                 [](std::uint64_t k, const Touching& t) { return k < t.key; });
      touching.insert(at, {key, contact, steps});
    }
    if (Hear(*contact, trigger ? Component::kHearsTrigger : Component::kHearsEnter))
      Report(trigger ? ContactKind::Trigger : ContactKind::Enter, *contact);
  }

  void EndContact(b2Contact* contact) override {
    if (IsTrigger(*contact)) return;
    std::uint64_t key = PairKey(*contact);
    auto at = std::lower_bound(touching.begin(), touching.end(), key,
                               [](const Touching& t, std::uint64_t k) { return t.key < k; });
    while (at != touching.end() && at->key == key && at->contact != contact) ++at;
    if (at != touching.end() && at->contact == contact) touching.erase(at);
  }

  // The objects told of a collider's contacts: its own and, when it is elsewhere, its body's.
  static std::array<GameObject*, 2> Targets(const Collider& collider) {
    std::array<GameObject*, 2> targets = {collider.gameObject(), nullptr};
    if (Rigidbody* body = collider.live_.rigidbody; body && body->gameObject() != collider.gameObject())
      targets[1] = body->gameObject();
    return targets;
  }
  static constexpr size_t kHearerBits = 32;
  // The contact callbacks the targets' components override; worked out again only when
  // components come or go, or the collider moves to another body.
  static std::uint8_t Receivers(Collider& collider) {
    Collider::Live& live = collider.live_;
    if (live.receiversVersion != detail::componentsVersion) {
      std::uint8_t hears = 0;
      std::array<GameObject*, 2> targets = Targets(collider);
      for (size_t t = 0; t < targets.size(); ++t) {
        live.hearers[t] = 0;
        if (!targets[t]) continue;
        const auto& components = targets[t]->components();
        for (size_t i = 0; i < components.size(); ++i) {
          std::uint8_t callbacks = components[i]->contactCallbacks();
          hears |= callbacks;
          if (callbacks && i < kHearerBits) live.hearers[t] |= std::uint32_t{1} << i;
        }
      }
      live.receivers = hears;
      live.receiversVersion = detail::componentsVersion;
    }
    return live.receivers;
  }
  static bool Hear(b2Contact& contact, std::uint8_t callback) {
    return ((Receivers(*ColliderOf(contact.GetFixtureA())) | Receivers(*ColliderOf(contact.GetFixtureB()))) & callback) != 0;
  }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return owner.ShouldCollide(*ColliderOf(a), *ColliderOf(b)); }

  void SayGoodbye(b2Joint* joint) override {
    // A hinge goes with either of its bodies; it is made again once both are back.
    reinterpret_cast<HingeJoint*>(joint->GetUserData().pointer)->live_.joint = nullptr;
  }
  // Colliders take their fixtures off a body before the body is destroyed.
  void SayGoodbye(b2Fixture*) override {}

  // Adds the contact's report, as it stands after the step.
  void Report(ContactKind kind, b2Contact& contact) {
    b2Fixture* fixtureA = contact.GetFixtureA();
    b2Fixture* fixtureB = contact.GetFixtureB();
    ContactReport& r = reports.emplace_back();
    r.kind = kind;
    r.pointCount = 0;
    if (kind != ContactKind::Trigger) {
      r.manifold = *contact.GetManifold();
      r.pointCount = r.manifold.pointCount;
      r.transformA = fixtureA->GetBody()->GetTransform();
      r.transformB = fixtureB->GetBody()->GetTransform();
      r.radiusA = fixtureA->GetShape()->m_radius;
      r.radiusB = fixtureB->GetShape()->m_radius;
    }
    // The older collider goes first, so the order does not depend on Box2D's pair order.
    r.swapped = ColliderOf(fixtureB)->live_.serial < ColliderOf(fixtureA)->live_.serial;
    if (r.swapped) std::swap(fixtureA, fixtureB);
    r.a = ColliderOf(fixtureA);
    r.b = ColliderOf(fixtureB);
    r.generationA = r.a->live_.generation;
    r.generationB = r.b->live_.generation;
    r.velocityA = ToVec2(fixtureA->GetBody()->GetLinearVelocity());
    r.velocityB = ToVec2(fixtureB->GetBody()->GetLinearVelocity());
  }

  // The contact points of a delivered collision, as the contact stood after the step.
  static void ResolvePoints(const Collision& collision) {
    const auto& r = *static_cast<const ContactReport*>(collision.source_);
    b2WorldManifold world;
    world.Initialize(&r.manifold, r.transformA, r.radiusA, r.transformB, r.radiusB);
    // Box2D's normal runs from its first shape to its second; a collision's from the other
    // collider towards this one.
    Vec2 normal = ToVec2(world.normal);
    if (r.swapped) normal = -normal;
    if (collision.towardsA_) normal = -normal;
    auto& points = collision.contacts_.emplace();
    for (int i = 0; i < r.pointCount; ++i)
      points[static_cast<size_t>(i)] = {Vec3(ToVec2(world.points[i]), 0.0f), Vec3(normal, 0.0f),
                                                     world.separations[i]};
  }

  static bool StillCurrent(const ContactReport& r) {
    return r.a->live_.attached && r.a->live_.generation == r.generationA && r.b->live_.attached &&
           r.b->live_.generation == r.generationB;
  }

  // Tells one side's objects: the collider's own and, when it is elsewhere, its body's.
  // `collision` is filled here; one is used for every report, as making one costs more than
  // filling it.
  static void Deliver(const ContactReport& r, bool toA, Collision& collision) {
    if (!StillCurrent(r)) return;
    Collider& self = toA ? *r.a : *r.b;
    Collider& other = toA ? *r.b : *r.a;
    std::uint8_t callback = r.kind == ContactKind::Enter  ? Component::kHearsEnter
                            : r.kind == ContactKind::Stay ? Component::kHearsStay
                                                          : Component::kHearsTrigger;
    // Nothing on this side hears it (a wall, say): there is no one to tell.
    if (!(Receivers(self) & callback)) return;
    collision.collider = &other;
    collision.gameObject = other.gameObject();
    collision.rigidbody = other.live_.rigidbody;
    collision.relativeVelocity = Vec3(toA ? r.velocityB - r.velocityA : r.velocityA - r.velocityB, 0.0f);
    collision.contactCount = r.pointCount;
    collision.contacts_.reset();
    collision.resolve_ = r.pointCount > 0 ? &ResolvePoints : nullptr;
    collision.source_ = &r;
    collision.towardsA_ = toA;

    std::array<GameObject*, 2> targets = Targets(self);
    for (size_t t = 0; t < targets.size(); ++t) {
      GameObject* target = targets[t];
      if (!target) continue;
      // Index loop, re-checked each time: a reaction may add components or take either
      // collider out of the world. A component that does not hear this callback would do
      // nothing with it; while no component has come or gone, the ones that hear none are
      // known without asking.
      for (size_t i = 0; i < target->components().size(); ++i) {
        if (i < kHearerBits && !(self.live_.hearers[t] >> i & 1) && self.live_.receiversVersion == detail::componentsVersion)
          continue;
        Component& c = *target->components()[i];
        if (!(c.contactCallbacks() & callback)) continue;
        if (!StillCurrent(r)) return;
        if (!c.isActiveAndEnabled()) continue;
        switch (r.kind) {
          case ContactKind::Enter: c.OnCollisionEnter(collision); break;
          case ContactKind::Stay: c.OnCollisionStay(collision); break;
          case ContactKind::Trigger: c.OnTriggerEnter(other); break;
        }
      }
    }
  }
};

PhysicsWorld::PhysicsWorld() : box2d_(std::make_unique<Box2D>(*this)) { collidesWith_.fill(LayerMask::kEverything); }

PhysicsWorld::~PhysicsWorld() {
  // Components still enabled here live on an object that left the scene; they lose their
  // handles, which the Box2D world frees with itself.
  for (BodySlot& slot : bodies_) {
    slot.rigidbody->live_.body = nullptr;
    slot.rigidbody->live_.world = nullptr;
  }
  for (ColliderSlot& slot : colliders_) {
    Collider* c = slot.collider;
    c->live_.attached = false;
    c->live_.rigidbody = nullptr;
    c->live_.bodyObject = nullptr;
    c->live_.body = c->live_.fixedBody = nullptr;
    c->live_.fixture = nullptr;
    c->live_.world = nullptr;
  }
  for (HingeJoint* j : joints_) {
    j->live_.joint = nullptr;
    j->live_.world = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::Of(const GameObject& object) { return object.scene() ? &object.scene()->physics() : nullptr; }

float PhysicsWorld::AngleAboutZ(Quat rotation) {
  Vec3 x = rotation * Vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(x.y, x.x);
}

PhysicsWorld::ChainStamps PhysicsWorld::WalkStamps(const GameObject* object) {
  ChainStamps stamps;
  for (const GameObject* o = object; o; o = o->parent()) {
    stamps.change = std::max(stamps.change, o->transform().changeStamp());
    stamps.scale = std::max(stamps.scale, o->transform().scaleStamp());
  }
  lastChain_ = {object, Transform::changeCount(), stamps};
  return stamps;
}

void PhysicsWorld::Follow(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent()) o->transform().Follow();
}

b2World& PhysicsWorld::box2d() { return box2d_->world; }

const b2World& PhysicsWorld::box2dWorld() const { return box2d_->world; }

b2Body* PhysicsWorld::groundBody() {
  if (!box2d_->ground) {
    b2BodyDef def;
    box2d_->ground = box2d_->world.CreateBody(&def);
  }
  return box2d_->ground;
}

Vec2 PhysicsWorld::gravity() const { return ToVec2(box2d_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Log::Error("SetGravity: refused a gravity ({}, {}) that is not finite", gravity.x, gravity.y);
    return;
  }
  box2d_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
  // Resting bodies would otherwise sleep through the change.
  for (BodySlot& slot : bodies_) slot.body->SetAwake(true);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= LayerMask::kLayerCount || layerB < 0 || layerB >= LayerMask::kLayerCount) {
    Log::Error("IgnoreLayerCollision: layers {} and {} are not both in 0..31", layerA, layerB);
    return;
  }
  auto set = [ignore](std::uint32_t& mask, int layer) {
    std::uint32_t bit = std::uint32_t{1} << layer;
    mask = ignore ? mask & ~bit : mask | bit;
  };
  set(collidesWith_[static_cast<size_t>(layerA)], layerB);
  set(collidesWith_[static_cast<size_t>(layerB)], layerA);
  // Contacts already made are filtered again at the next step.
  for (ColliderSlot& slot : colliders_)
    if (b2Fixture* fixture = slot.collider->live_.fixture) fixture->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return !ShouldCollideLayers(layerA, layerB);
}

bool PhysicsWorld::ShouldCollideLayers(int layerA, int layerB) const {
  return (collidesWith_[static_cast<size_t>(LayerIndex(layerA))] & LayerMask::Bit(LayerIndex(layerB))) != 0;
}

bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
  return ShouldCollideLayers(a.gameObject()->layer, b.gameObject()->layer);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (!body.live_.serial) body.live_.serial = NextSerial();
  int depth = 0;
  for (GameObject* o = body.gameObject()->parent(); o; o = o->parent()) ++depth;
  body.live_.depth = depth;
  body.live_.index = static_cast<unsigned>(bodies_.size());
  bodies_.push_back({&body, body.live_.body});
  bodiesSorted_ = false;
  anyNeedsSync_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  bodies_.erase(bodies_.begin() + body.live_.index);
  for (size_t i = body.live_.index; i < bodies_.size(); ++i) bodies_[i].rigidbody->live_.index = static_cast<unsigned>(i);
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (!collider.live_.serial) collider.live_.serial = NextSerial();
  collider.live_.index = static_cast<unsigned>(colliders_.size());
  colliders_.push_back({&collider});
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  colliders_.erase(colliders_.begin() + collider.live_.index);
  for (size_t i = collider.live_.index; i < colliders_.size(); ++i)
    colliders_[i].collider->live_.index = static_cast<unsigned>(i);
}

void PhysicsWorld::MarkForSync(Rigidbody& body) {
  bodies_[body.live_.index].needsSync = true;
  anyNeedsSync_ = true;
}

void PhysicsWorld::MarkForSync(Collider& collider) {
  colliders_[collider.live_.index].needsSync = true;
  anyNeedsSync_ = true;
}

void PhysicsWorld::Unsettle(Rigidbody& body) { bodies_[body.live_.index].settled = false; }

void PhysicsWorld::AddJoint(HingeJoint& joint) { joints_.push_back(&joint); }

void PhysicsWorld::RemoveJoint(HingeJoint& joint) { std::erase(joints_, &joint); }

void PhysicsWorld::SortBodies() {
  if (bodiesSorted_) return;
  std::sort(bodies_.begin(), bodies_.end(), [](const BodySlot& a, const BodySlot& b) {
    const Rigidbody::Live& x = a.rigidbody->live_;
    const Rigidbody::Live& y = b.rigidbody->live_;
    if (x.depth != y.depth) return x.depth < y.depth;
    return x.serial < y.serial;
  });
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i].rigidbody->live_.index = static_cast<unsigned>(i);
  bodiesSorted_ = true;
}

void PhysicsWorld::SyncTransforms() {
  // Bodies and shapes neither marked nor following a transform that changed since the last time
  // would find nothing to do: they are passed over. A change made on the way (a pose refused and
  // put back) has every one after it looked at, and every one before it the next time.
  std::uint64_t since = syncedThrough_;
  syncedThrough_ = Transform::changeCount();
  if (anyNeedsSync_ || Transform::followedChange() > since) {
    anyNeedsSync_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i) {
      BodySlot& slot = bodies_[i];
      if (!slot.needsSync && Transform::followedChange() <= since) continue;
      slot.needsSync = false;
      slot.rigidbody->SyncFromTransform();
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
      ColliderSlot& slot = colliders_[i];
      if (!slot.needsSync && Transform::followedChange() <= since) continue;
      slot.needsSync = false;
      slot.collider->SyncFromTransform();
    }
  }
  for (HingeJoint* j : joints_) j->Sync();
}

void PhysicsWorld::Step(float seconds) {
  if (!std::isfinite(seconds)) {
    Log::Error("Step: refused a step of {} seconds", seconds);
    return;
  }
  if (!(seconds > 0)) return;
  SyncTransforms();
  SortBodies();
  for (BodySlot& slot : bodies_)
    if (!(slot.settled && !slot.body->IsAwake())) {
      slot.settled = false;
      slot.rigidbody->BeginStep(seconds);
    }
  Box2D& box = *box2d_;
  size_t firstNew = box.reports.size();
  ++box.steps;
  box.world.Step(seconds, kVelocityIterations, kPositionIterations);
  // Parents first, so a child body's pose is not shifted by its parent's afterwards.
  bool anyAwake = false;
  for (BodySlot& slot : bodies_) {
    bool awake = slot.body->IsAwake();
    if (!(slot.settled && !awake)) {
      slot.settled = slot.rigidbody->EndStep();
      awake = slot.body->IsAwake();
    }
    anyAwake = anyAwake || awake;
  }
  box.begunOrder.clear();
  for (size_t i = firstNew; i < box.reports.size(); ++i) {
    const ContactReport& r = box.reports[i];
    box.begunOrder.push_back({std::uint64_t{r.a->live_.serial} << 32 | r.b->live_.serial, static_cast<std::uint32_t>(i)});
  }
  std::sort(box.begunOrder.begin(), box.begunOrder.end(),
            [](const Box2D::Delivery& x, const Box2D::Delivery& y) { return x.key < y.key; });
  box.lastingOrder.clear();
  // Only bodies can be awake (fixed shapes never are), and a pair asleep has nothing to say.
  if (anyAwake) GatherLastingContacts();
  std::merge(box.begunOrder.begin(), box.begunOrder.end(), box.lastingOrder.begin(), box.lastingOrder.end(),
             std::back_inserter(box.order), [](const Box2D::Delivery& x, const Box2D::Delivery& y) { return x.key < y.key; });
}

void PhysicsWorld::GatherLastingContacts() {
  Box2D& box = *box2d_;
  for (const Box2D::Touching& t : box.touching) {
    if (t.began == box.steps) continue;  // reported as begun
    b2Contact& c = *t.contact;
    // A pair asleep has nothing new to say: Box2D does not even look at it until it wakes.
    if (!c.GetFixtureA()->GetBody()->IsAwake() && !c.GetFixtureB()->GetBody()->IsAwake()) continue;
    if (!Box2D::Hear(c, Component::kHearsStay)) continue;
    box.lastingOrder.push_back({t.key, static_cast<std::uint32_t>(box.reports.size())});
    box.Report(ContactKind::Stay, c);
  }
}

void PhysicsWorld::DeliverContacts() {
  // Nothing here steps the world, so the reports stay put while reactions run.
  Collision collision;
  for (const Box2D::Delivery& d : box2d_->order) {
    const ContactReport& r = box2d_->reports[d.report];
    Box2D::Deliver(r, true, collision);
    Box2D::Deliver(r, false, collision);
  }
  box2d_->reports.clear();
  box2d_->order.clear();
}

void PhysicsWorld::Interpolate(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (BodySlot& slot : bodies_) slot.rigidbody->Interpolate(alpha);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  float length = glm::length(direction);
  // A ray from a point that is not finite, or along no direction, meets nothing.
  if (!(length > 0) || !std::isfinite(length) || !(maxDistance > 0) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return false;
  Vec3 dir = direction / length;
  SyncTransforms();

  if (std::abs(dir.z) >= kParallelToPlane) {
    // Through the plane: whatever holds the crossing point, the oldest collider if several do.
    float distance = -origin.z / dir.z;
    if (distance < 0 || distance > maxDistance) return false;
    Vec3 crossing = origin + dir * distance;
    struct Holder final : b2QueryCallback {
      b2Vec2 point;
      std::uint32_t mask;
      Collider* found = nullptr;
      bool ReportFixture(b2Fixture* fixture) override {
        Collider* c = ColliderOf(fixture);
        if (InMask(*c, mask) && fixture->TestPoint(point) && (!found || c->live_.serial < found->live_.serial))
          found = c;
        return true;
      }
    } holder;
    holder.point.Set(crossing.x, crossing.y);
    holder.mask = layerMask;
    b2AABB box;
    box.lowerBound = holder.point - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = holder.point + b2Vec2(b2_epsilon, b2_epsilon);
    box2d_->world.QueryAABB(&holder, box);
    if (!holder.found) return false;
    hit.point = Vec3(crossing.x, crossing.y, 0.0f);
    hit.normal = Vec3(0.0f, 0.0f, dir.z > 0 ? -1.0f : 1.0f);
    hit.distance = distance;
    hit.collider = holder.found;
    return true;
  }

  // In the plane. An endless ray is cut where the farthest shape ends.
  Vec2 from(origin.x, origin.y);
  Vec2 along = glm::normalize(Vec2(dir.x, dir.y));
  float reach = 0;
  for (ColliderSlot& slot : colliders_) {
    const b2Fixture* fixture = slot.collider->live_.fixture;
    if (!fixture) continue;
    const b2AABB& box = fixture->GetAABB(0);
    float dx = std::max(std::abs(box.lowerBound.x - from.x), std::abs(box.upperBound.x - from.x));
    float dy = std::max(std::abs(box.lowerBound.y - from.y), std::abs(box.upperBound.y - from.y));
    reach = std::max(reach, std::sqrt(dx * dx + dy * dy) + 1.0f);
  }
  reach = std::min(reach, maxDistance);
  if (!(reach > 0)) return false;
  struct Nearest final : b2RayCastCallback {
    std::uint32_t mask;
    Collider* found = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
      Collider* c = ColliderOf(fixture);
      if (!InMask(*c, mask)) return -1;  // not there: the ray goes on unchanged
      // Equal distances go to the older collider, whatever order the tree visits them in.
      if (!found || f < fraction || (f == fraction && c->live_.serial < found->live_.serial)) {
        found = c;
        point = p;
        normal = n;
        fraction = f;
      }
      return fraction;
    }
  } nearest;
  nearest.mask = layerMask;
  b2Vec2 p1(from.x, from.y);
  b2Vec2 p2 = p1 + reach * b2Vec2(along.x, along.y);
  box2d_->world.RayCast(&nearest, p1, p2);
  if (!nearest.found) return false;
  hit.point = Vec3(nearest.point.x, nearest.point.y, origin.z);
  hit.normal = Vec3(nearest.normal.x, nearest.normal.y, 0.0f);
  hit.distance = nearest.fraction * reach;
  hit.collider = nearest.found;
  return true;
}

const std::vector<Collider*>& PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider*>& found,
                                                             std::uint32_t layerMask) {
  found.clear();
  if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y)) return found;
  SyncTransforms();
  struct Overlapping final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform identity;
    std::uint32_t mask;
    std::vector<Collider*>* out;
    bool ReportFixture(b2Fixture* fixture) override {
      Collider* c = ColliderOf(fixture);
      if (InMask(*c, mask) && b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity, fixture->GetBody()->GetTransform()))
        out->push_back(c);
      return true;
    }
  } overlapping;
  overlapping.circle.m_p.Set(center.x, center.y);
  overlapping.circle.m_radius = radius;
  overlapping.identity.SetIdentity();
  overlapping.mask = layerMask;
  overlapping.out = &found;
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  box2d_->world.QueryAABB(&overlapping, box);
  std::sort(found.begin(), found.end(), [](const Collider* x, const Collider* y) { return x->live_.serial < y->live_.serial; });
  return found;
}

}  // namespace engine

#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Shapes thinner than this are left out until they grow: Box2D cannot hold them.
constexpr float kMinExtent = 0.01f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vec2 position, float angle) { return Finite(position) && std::isfinite(angle); }

// Box2D welds close points and needs a hull with area; below that the polygon is left out.
bool PolygonLargeEnough(const std::array<Vec2, 8>& points, int count) {
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (!(glm::distance(points[i], points[j]) >= kMinExtent)) return false;
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      for (int k = j + 1; k < count; ++k)
        if (std::abs(Cross(points[j] - points[i], points[k] - points[i])) >= kMinExtent * kMinExtent) return true;
  return false;
}
}  // namespace

Collider::~Collider() {
  if (!live_.world) return;
  Detach();
  live_.world->RemoveCollider(*this);
}

void Collider::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Of(*gameObject());
  if (!world) {
    Log::Warning("Collider on {} is outside any scene and touches nothing", gameObject()->name);
    return;
  }
  live_.world = world;
  world->AddCollider(*this);
  Attach();
}

void Collider::OnDisable() {
  if (!live_.world) return;
  Detach();
  live_.world->RemoveCollider(*this);
  live_.world = nullptr;
}

void Collider::OnTransformParentChanged() {
  if (live_.attached) Reattach();
}

Rigidbody* Collider::NearestBody() const {
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->live_.world == live_.world && body->inWorld())
      return body;
  return nullptr;
}

void Collider::Attach() {
  PhysicsWorld& world = *live_.world;
  ++live_.generation;
  live_.rigidbody = NearestBody();
  live_.bodyObject = live_.rigidbody ? live_.rigidbody->gameObject() : nullptr;
  if (live_.rigidbody) {
    live_.body = live_.rigidbody->live_.body;
  } else {
    const Transform& t = *transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    live_.syncedPosition = t.position();
    live_.syncedRotation = t.rotation();
    Vec2 position(live_.syncedPosition);
    float angle = PhysicsWorld::AngleAboutZ(live_.syncedRotation);
    live_.poseRefused = false;
    // A pose that is not finite is refused: the shape stands at the origin until it is.
    if (Finite(position, angle)) {
      def.position.Set(position.x, position.y);
      def.angle = angle;
    } else {
      RefusePose(position, angle);
    }
    live_.body = live_.fixedBody = world.box2d().CreateBody(&def);
  }
  live_.attached = true;
  live_.receiversVersion = 0;  // the body's object may be another
  live_.chainKnown = false;
  MarkForSync();
  live_.fixture = nullptr;
  live_.builtShape = ShapeInBody();
  live_.builtSurface = CurrentSurface();
  RebuildFixture();
}

void Collider::Detach() {
  if (!live_.attached) return;
  if (live_.fixture) live_.body->DestroyFixture(live_.fixture);
  if (live_.fixedBody) {
    live_.world->box2d().DestroyBody(live_.fixedBody);
  } else {
    live_.body->SetAwake(true);  // it may have lost what it rested on
  }
  live_.fixture = nullptr;
  live_.body = live_.fixedBody = nullptr;
  live_.rigidbody = nullptr;
  live_.bodyObject = nullptr;
  live_.attached = false;
  live_.chainKnown = false;
}

void Collider::Reattach() {
  if (live_.attached && NearestBody() == live_.rigidbody) return;
  Detach();
  Attach();
}

Collider::Shape Collider::ShapeInBody(Shape shape) const {
  // The body's frame has no scale: the scale its object carries and the local transforms
  // between it and this object all go into the shape.
  const GameObject* bodyObject = live_.rigidbody ? live_.rigidbody->gameObject() : gameObject();
  Mat4 chain(1.0f);
  for (const GameObject* o = gameObject(); o != bodyObject; o = o->parent()) chain = o->transform().localMatrix() * chain;
  Vec3 bodyScale = bodyObject->transform().lossyScale();
  auto place = [&](Vec2 p) {
    Vec4 q = chain * Vec4(p, 0.0f, 1.0f);
    return Vec2(q.x * bodyScale.x, q.y * bodyScale.y);
  };
  if (shape.isCircle) {
    Vec3 scale = bodyObject == gameObject() ? bodyScale : transform()->lossyScale();
    shape.center = place(shape.center);
    shape.radius *= std::max(std::abs(scale.x), std::abs(scale.y));
  } else {
    for (int i = 0; i < std::min(shape.pointCount, kMaxPolygonPoints); ++i) shape.points[i] = place(shape.points[i]);
  }
  return shape;
}

inline bool Collider::ChainUnchanged() const {
  if (!live_.chainKnown) return false;
  std::uint64_t since = live_.chainStamp;
  const GameObject* bodyObject = live_.bodyObject;
  const GameObject* o = gameObject();
  for (; o != bodyObject; o = o->parent())
    if (o->transform().changeStamp() > since) return false;
  // The body's object not put under another parent since (that changes its scale stamp), the
  // chain above it starts where it did.
  return !bodyObject ||
         (bodyObject->transform().scaleStamp() <= since && PhysicsWorld::StampsFrom(live_.bodyParent).scale <= since);
}

void Collider::MarkForSync() {
  if (live_.world) live_.world->MarkForSync(*this);
}

bool Collider::Synced() const {
  // Nothing it is worked out from has changed: the shape and a fixed body's pose still stand.
  return CurrentSurface() == live_.builtSurface && ChainUnchanged() && LocalShapeIs(live_.chainLocalShape);
}

void Collider::SyncFromTransform() {
  if (!live_.attached || Synced()) return;
  Resync(CurrentSurface());
  // A value refused: looked at again before the next step.
  if (!Synced()) MarkForSync();
}

void Collider::Resync(Surface surface) {
  // Whatever changes from here up from now on is looked at.
  PhysicsWorld::Follow(gameObject());
  Shape local = LocalShape();
  bool poseCurrent = true;
  if (live_.fixedBody) {
    const Transform& t = *transform();
    ParentFrame frame(t);
    Vec3 position = frame.Position(t);
    Quat rotation = frame.Rotation(t);
    if (position != live_.syncedPosition || rotation != live_.syncedRotation) {
      float angle = PhysicsWorld::AngleAboutZ(rotation);
      live_.syncedPosition = position;
      live_.syncedRotation = rotation;
      if (Finite(Vec2(position), angle)) {
        live_.poseRefused = false;
        live_.fixedBody->SetTransform(b2Vec2(position.x, position.y), angle);
      } else {
        RefusePose(Vec2(position), angle);
      }
    }
    poseCurrent = position == live_.syncedPosition && rotation == live_.syncedRotation;
  }
  Shape shape = ShapeInBody(local);
  if (!(shape == live_.builtShape && surface == live_.builtSurface)) {
    live_.builtShape = shape;
    live_.builtSurface = surface;
    RebuildFixture();
  }
  // Taken only when this would find nothing to do again, which a value that is not a number
  // never allows: such a shape or pose is refused again every step.
  if (poseCurrent && shape == live_.builtShape && surface == live_.builtSurface) {
    live_.chainKnown = true;
    live_.chainStamp = Transform::changeCount();
    live_.bodyParent = live_.bodyObject ? live_.bodyObject->parent() : nullptr;
    live_.chainLocalShape = local;
  } else {
    live_.chainKnown = false;
  }
}

bool Collider::SameBits(const Shape& a, const Shape& b) {
  if (a.isCircle != b.isCircle || a.pointCount != b.pointCount || !engine::SameBits(a.center, b.center) ||
      !engine::SameBits(a.radius, b.radius))
    return false;
  // Points past the count are never set.
  for (int i = 0; i < std::min(a.pointCount, kMaxPolygonPoints); ++i)
    if (!engine::SameBits(a.points[i], b.points[i])) return false;
  return true;
}

void Collider::RefusePose(Vec2 position, float angle) {
  if (!live_.poseRefused)
    Log::Error("Collider on {}: refused a position ({}, {}) or angle {} that is not finite; it stays where it is",
               gameObject()->name, position.x, position.y, angle);
  live_.poseRefused = true;
}

bool Collider::ShapeAndSurfaceValid() const {
  const Shape& shape = live_.builtShape;
  const Surface& surface = live_.builtSurface;
  bool valid = std::isfinite(surface.density) && surface.density >= 0 && std::isfinite(surface.friction) &&
               std::isfinite(surface.bounciness);
  if (shape.isCircle) valid = valid && Finite(shape.center) && std::isfinite(shape.radius);
  for (int i = 0; i < std::min(shape.pointCount, kMaxPolygonPoints); ++i) valid = valid && Finite(shape.points[i]);
  return valid;
}

void Collider::RebuildFixture() {
  b2Body& body = *live_.body;
  const Shape& shape = live_.builtShape;
  b2CircleShape circle;
  b2PolygonShape polygon;
  const b2Shape* wanted = nullptr;
  bool valid = ShapeAndSurfaceValid();
  if (!valid && !live_.shapeRefused)
    Log::Error("Collider on {}: refused a shape, density, friction or bounciness that is not finite (or a density "
               "below 0); it is left out until they are",
               gameObject()->name);
  live_.shapeRefused = !valid;
  if (!valid) {
    // Left out.
  } else if (shape.isCircle) {
    if (shape.radius >= kMinExtent) {
      circle.m_p = ToB2(shape.center);
      circle.m_radius = shape.radius;
      wanted = &circle;
    }
  } else if (shape.pointCount < 3 || shape.pointCount > kMaxPolygonPoints) {
    Log::Error("Collider on {} has {} points; a polygon takes 3 to {}", gameObject()->name, shape.pointCount,
               kMaxPolygonPoints);
  } else if (PolygonLargeEnough(shape.points, shape.pointCount)) {
    b2Vec2 points[kMaxPolygonPoints];
    for (int i = 0; i < shape.pointCount; ++i) points[i] = ToB2(shape.points[i]);
    polygon.Set(points, shape.pointCount);
    wanted = &polygon;
  }

  b2Fixture* fixture = live_.fixture;
  bool inPlace = fixture && wanted && fixture->IsSensor() == isTrigger_ &&
                 (shape.isCircle || static_cast<const b2PolygonShape*>(fixture->GetShape())->m_count == polygon.m_count);
  if (inPlace) {
    // Changing the shape of the fixture it has keeps its contacts going: a piece growing in
    // goes on touching its neighbours rather than meeting them anew every step.
    if (shape.isCircle) *static_cast<b2CircleShape*>(fixture->GetShape()) = circle;
    else *static_cast<b2PolygonShape*>(fixture->GetShape()) = polygon;
    fixture->SetDensity(density_);
    fixture->SetFriction(friction_);
    fixture->SetRestitution(bounciness_);
    body.ResetMassData();
    body.SetTransform(body.GetPosition(), body.GetAngle());  // refreshes the broad-phase boxes
    body.SetAwake(true);
    return;
  }
  if (fixture) {
    body.DestroyFixture(fixture);
    live_.fixture = nullptr;
  }
  body.SetAwake(true);
  if (!wanted) return;
  b2FixtureDef def;
  def.shape = wanted;
  def.density = density_;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  live_.fixture = body.CreateFixture(&def);
}

Bounds Collider::bounds() const {
  float z = transform()->position().z;
  if (!live_.fixture) return {transform()->position(), Vec3(0.0f)};
  const b2Transform& xf = live_.body->GetTransform();
  const b2Shape* shape = live_.fixture->GetShape();
  if (shape->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(shape);
    b2Vec2 c = b2Mul(xf, circle->m_p);
    return {Vec3(c.x, c.y, z), Vec3(2.0f * circle->m_radius, 2.0f * circle->m_radius, 0.0f)};
  }
  // The polygon's own corners, without the thin skin Box2D keeps around it.
  const auto* polygon = static_cast<const b2PolygonShape*>(shape);
  b2Vec2 first = b2Mul(xf, polygon->m_vertices[0]);
  Bounds box{Vec3(first.x, first.y, z), Vec3(0.0f)};
  for (int i = 1; i < polygon->m_count; ++i) {
    b2Vec2 v = b2Mul(xf, polygon->m_vertices[i]);
    box.Encapsulate(Vec3(v.x, v.y, z));
  }
  return box;
}

}  // namespace engine

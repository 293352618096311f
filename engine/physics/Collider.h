#pragma once
// The shape of a body. A collider belongs to the nearest body on its object or an ancestor; with
// none it is a fixed shape of the world where its object stands. The shape follows the object's
// world scale, so a piece that grows in has a growing collider. What is set on it counts from
// the next step. A trigger reports shapes entering it and stops nothing. A shape or surface that is
// not finite (or a density below 0) is refused with a logged error and left out until it is; a
// fixed shape's pose that is not finite is refused the same way.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/SameBits.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger) { Set(isTrigger_, trigger); }
  // Centre of the shape in the object's own space (scaled with it).
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset) { Set(offset_, offset); }
  // Mass per unit of area, and the surface: sliding friction and bounciness (0..1). A contact
  // takes the friction and bounciness in force when it begins.
  float density() const { return density_; }
  void SetDensity(float density) { Set(density_, density); }
  float friction() const { return friction_; }
  void SetFriction(float friction) { Set(friction_, friction); }
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness) { Set(bounciness_, bounciness); }

  ~Collider() override;

  // The body this collider is part of; null for a fixed shape or outside a world.
  Rigidbody* attachedRigidbody() const { return live_.rigidbody; }
  // The world box around the shape; an empty box at the object when it has no shape.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  // Put under another parent, the object may have left its body or come under another one.
  void OnTransformParentChanged() override;

 protected:
  // Box2D's limit for one convex polygon.
  static constexpr int kMaxPolygonPoints = 8;

  // Geometry in the object's own space, before scaling. Polygons are convex (their hull counts).
  struct Shape {
    bool isCircle = false;
    Vec2 center{0.0f};
    float radius = 0;
    int pointCount = 0;  // may exceed kMaxPolygonPoints, which makes the shape unusable
    std::array<Vec2, kMaxPolygonPoints> points{};
    friend bool operator==(const Shape&, const Shape&) = default;
  };

  Collider() = default;
  Collider(const Collider&) = default;
  // A value the shape is made from: set, the collider is looked at again before the next step.
  template <class T>
  void Set(T& field, T value) {
    field = std::move(value);
    MarkForSync();
  }
  void MarkForSync();
  virtual Shape LocalShape() const = 0;
  // Whether LocalShape would give these bits, asked of a collider whenever it is looked at: a
  // class may answer without making a whole shape.
  virtual bool LocalShapeIs(const Shape& shape) const { return SameBits(LocalShape(), shape); }
  // Bit for bit, field by field, so the padding between them does not count.
  static bool SameBits(const Shape& a, const Shape& b);

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  struct Surface {
    bool isTrigger = false;
    float density = 0, friction = 0, bounciness = 0;
    friend bool operator==(const Surface&, const Surface&) = default;
  };
  // What every step reads of a resting shape comes first, close together.
  struct Live {
    bool attached = false;          // has a body (its own fixed one or a rigidbody's)
    unsigned index = 0;             // in the world's list of colliders
    // Whether the built shape and a fixed body's pose were found up to date with the chain of
    // transforms they are worked out from as of `chainStamp`, and with this local shape.
    bool chainKnown = false;
    Surface builtSurface;
    std::uint64_t chainStamp = 0;
    const GameObject* bodyObject = nullptr;  // the rigidbody's object
    const GameObject* bodyParent = nullptr;  // its parent as of `chainStamp`
    Shape chainLocalShape;

    PhysicsWorld* world = nullptr;  // set while the collider is enabled in a world

    Rigidbody* rigidbody = nullptr;
    b2Body* body = nullptr;
    b2Body* fixedBody = nullptr;  // owned; the body of a collider without a rigidbody
    b2Fixture* fixture = nullptr;  // null while the shape is too small or malformed
    unsigned serial = 0;      // first attachment order in the world, for a fixed event order
    unsigned generation = 0;  // counts attachments, so stale contact reports are noticed
    Shape builtShape;         // in the body's frame
    // The contact callbacks its object and its body's object hear, as of componentsVersion, and
    // which of the first 32 components of each (bit i: component i) hear any.
    unsigned receiversVersion = 0;
    std::uint8_t receivers = 0;
    std::uint32_t hearers[2] = {};
    Vec3 syncedPosition{0.0f};  // of a fixed body: the transform's pose when last placed
    Quat syncedRotation = kIdentityRotation;
    // Each said once until the value is right again.
    bool poseRefused = false;
    bool shapeRefused = false;

    Live() = default;
    Live(const Live&) {}
    Live& operator=(const Live&) = delete;
  };


  // The nearest body in this world on this object or an ancestor.
  Rigidbody* NearestBody() const;
  // Joins the nearest body (or a fixed one of its own) in the current world.
  void Attach();
  void Detach();
  // Moves to the nearest body if that is no longer the one it is on.
  void Reattach();
  // Before a step and before queries: a fixed body follows its transform, the shape the scale.
  void SyncFromTransform();
  // What SyncFromTransform takes is as it was taken, so it has nothing to do.
  bool Synced() const;
  // The transforms the built shape and a fixed body's pose are worked out from are as they were
  // when last found up to date: below the body all of them, from the body's object up its scale.
  bool ChainUnchanged() const;
  // The long way, when something it depends on may have changed: everything worked out again.
  void Resync(Surface surface);
  // The shape as the body sees it: scaled and placed in the body's frame.
  Shape ShapeInBody() const { return ShapeInBody(LocalShape()); }
  Shape ShapeInBody(Shape local) const;
  Surface CurrentSurface() const { return {isTrigger_, density_, friction_, bounciness_}; }
  // Makes the fixture match the built shape and surface, in place where Box2D allows it.
  void RebuildFixture();
  // A fixed body's pose that is not finite: logged once; the body stays where it is.
  void RefusePose(Vec2 position, float angle);
  // The built shape and surface are finite, with a density of at least 0.
  bool ShapeAndSurfaceValid() const;

  bool isTrigger_ = false;
  Vec2 offset_{0.0f};
  float density_ = 1.0f;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  Live live_;
};

}  // namespace engine

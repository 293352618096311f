#pragma once
// What a contact callback learns about the other side of a contact.
#include <array>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0.0f};   // in the world, z = 0
  Vec3 normal{0.0f};  // unit, from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // the body it belongs to; null for a collider without one
  Vec3 relativeVelocity{0.0f};       // the other body's velocity minus this one's
  int contactCount = 0;

  Collision() = default;
  // A copy kept past the callback has its points worked out first.
  Collision(const Collision& other) { *this = other; }
  Collision& operator=(const Collision& other) {
    other.ResolvePoints();
    collider = other.collider;
    gameObject = other.gameObject;
    rigidbody = other.rigidbody;
    relativeVelocity = other.relativeVelocity;
    contactCount = other.contactCount;
    contacts_ = other.contacts_;
    return *this;
  }

  // The points are worked out on first asking: most receivers never do.
  const ContactPoint& GetContact(int index) const {
    static const ContactPoint none;
    ResolvePoints();
    return contacts_ ? (*contacts_)[static_cast<size_t>(index)] : none;
  }

 private:
  friend class PhysicsWorld;
  void ResolvePoints() const {
    if (!resolve_) return;
    resolve_(*this);
    resolve_ = nullptr;
  }
  // Empty until worked out (a collision without points has none to work out).
  mutable std::optional<std::array<ContactPoint, 2>> contacts_;
  // Set by the physics world while the contact it came from is at hand.
  mutable void (*resolve_)(const Collision&) = nullptr;
  const void* source_ = nullptr;
  bool towardsA_ = false;
};

}  // namespace engine

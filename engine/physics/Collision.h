#pragma once
// What a contact callback learns about the other side of a contact.
#include <array>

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
  std::array<ContactPoint, 2> contacts{};

  const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine

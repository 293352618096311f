#pragma once
// The physics world of one scene.

namespace engine {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step, then the contacts gathered during it are delivered.
  void Step(float seconds);
  void DeliverContacts();
};

}  // namespace engine

#pragma once
// Shared by the physics suites: one fixed step per frame, an open box of "Walls" with its floor
// top at y = 0, balls, and a component that notes every contact callback it gets.
#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/CoreFixture.h"

namespace engine {

// Notes "Object.Enter(Other)", "Object.Stay(Other)" and "Object.Trigger(Other)".
class ContactProbe : public Behaviour<ContactProbe> {
 public:
  explicit ContactProbe(Journal& journal) : journal_(&journal) {}

  std::function<void(const Collision&)> onEnter;
  Collision lastEnter;
  int enters = 0;

  void OnCollisionEnter(const Collision& c) override {
    ++enters;
    lastEnter = c;
    Note("Enter", c.gameObject->name);
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay(const Collision& c) override { Note("Stay", c.gameObject->name); }
  void OnTriggerEnter(Collider& other) override { Note("Trigger", other.gameObject()->name); }

 private:
  void Note(const char* what, const std::string& other) {
    journal_->push_back(gameObject()->name + "." + what + "(" + other + ")");
  }
  Journal* journal_;
};

class PhysicsTest : public CoreTest {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  PhysicsTest() { runtime.clock().fixedDeltaTime = kStep; }

  PhysicsWorld& world() { return scene().physics(); }
  void Steps(int count) { Frames(count, kStep); }

  // Floor from y = -1 to 0 and two walls 4 high, inside half width `halfWidth`.
  GameObject* MakeBox(float halfWidth = 2.0f) {
    GameObject* box = Make("Box");
    auto wall = [&](const char* name, Vec2 center, Vec2 size) {
      GameObject* o = Make(name, box);
      o->layer = LayerMask::NameToLayer("Walls");
      o->transform().SetLocalPosition(Vec3(center, 0.0f));
      o->AddComponent<BoxCollider>()->SetSize(size);
      return o;
    };
    wall("Floor", {0.0f, -0.5f}, {2.0f * halfWidth + 2.0f, 1.0f});
    wall("Left", {-halfWidth - 0.5f, 2.0f}, {1.0f, 4.0f});
    wall("Right", {halfWidth + 0.5f, 2.0f}, {1.0f, 4.0f});
    return box;
  }

  Rigidbody* MakeBall(std::string name, Vec2 at, float radius = 0.5f, GameObject* parent = nullptr) {
    GameObject* o = Make(std::move(name), parent);
    o->transform().SetLocalPosition(Vec3(at, 0.0f));
    auto* body = o->AddComponent<Rigidbody>();
    o->AddComponent<CircleCollider>()->SetRadius(radius);
    return body;
  }

  ContactProbe* Watch(GameObject* o) { return o->AddComponent<ContactProbe>(journal); }
};

}  // namespace engine

#pragma once
// Base of every behaviour. The engine calls, in this order: Awake (when created), OnEnable,
// Start (before the first update in which the object is active), FixedUpdate, Update,
// LateUpdate, OnDisable, OnDestroy, plus contact callbacks after each physics step.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class ReferenceMap;

class Component : public Referable {
 public:
  virtual ~Component() = default;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Timed sequences owned by this component; they stop when its object is deactivated or
  // destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}

  // Deep copy for Instantiate; the copy is attached to a new object afterwards.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Names every field that refers to another object or component, so a copy of a template
  // can point into its own tree.
  virtual void VisitReferences(ReferenceMap&) {}

 protected:
  Component() = default;
  Component(const Component& other) : Referable(), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class GameObject;
  friend class ObjectFactory;
  friend class Runtime;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

// CRTP helper giving a component its Clone; `class Fruit : public Behaviour<Fruit>`, or
// `Behaviour<CircleCollider, Collider>` to derive from another component base.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  using Base::Base;
};

// A manager publishes itself as the one instance; a second copy destroys its own object:
//   void Awake() override { if (!ClaimInstance(Instance, this)) return; ... }
//   void OnDestroy() override { ReleaseInstance(Instance, this); }
template <class T>
bool ClaimInstance(T*& instance, T* self);
template <class T>
void ReleaseInstance(T*& instance, T* self) {
  if (instance == self) instance = nullptr;
}

}  // namespace engine

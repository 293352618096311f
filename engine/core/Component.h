#pragma once
// Base of every behaviour. The engine calls, in this order: Awake (when created), OnEnable,
// Start (before the first update in which the object is active), FixedUpdate, Update,
// LateUpdate, OnDisable, OnDestroy, plus contact callbacks after each physics step, and
// OnTransformParentChanged when the object or one above it has been put under another parent.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class ReferenceMap;
namespace detail {
struct GatheredTree;
}

class Component : public Referable {
 public:
  virtual ~Component() = default;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  inline bool isActiveAndEnabled() const;  // defined in GameObject.h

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
  virtual void OnTransformParentChanged() {}

  // Deep copy for Instantiate; the copy is attached to a new object afterwards.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // The small number of the component's own class (see ComponentCast).
  virtual int typeIndex() const = 0;
  // Which of the contact callbacks its class overrides (ContactCallback bits): contacts are
  // gathered only for the objects that hear them.
  virtual std::uint8_t contactCallbacks() const = 0;
  enum ContactCallback : std::uint8_t { kHearsEnter = 1, kHearsStay = 2, kHearsTrigger = 4 };
  // Which of the per-frame callbacks its class overrides (FramePhase bits): the runtime calls
  // each phase only on the components that do something in it.
  virtual std::uint8_t framePhases() const = 0;
  enum FramePhase : std::uint8_t { kFixedUpdates = 1, kUpdates = 2, kLateUpdates = 4 };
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
  friend struct detail::GatheredTree;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

namespace detail {
int NextComponentTypeIndex();
// Counts components added to and taken off objects, so what is worked out from an object's
// components can be kept until it changes.
inline unsigned componentsVersion = 1;
// Counts changes to which components a walk of the active scene trees meets: objects made,
// freed, moved or switched on or off, and components added or taken off.
inline unsigned sceneTreeVersion = 1;
// Counts components switched on or off.
inline unsigned componentsEnabledVersion = 1;
// Handed out on first use, so the numbers are small and dense.
template <class T>
int ComponentTypeIndexOf() {
  static const int index = NextComponentTypeIndex();
  return index;
}
// What is known of one class of component being a T: 0 not yet asked, 1 it is, 2 it is not.
template <class T>
std::vector<signed char>& ComponentIsA() {
  static std::vector<signed char> known;
  return known;
}
}  // namespace detail

// CRTP helper giving a component its Clone and its type number; `class Fruit : public
// Behaviour<Fruit>`, or `Behaviour<CircleCollider, Collider>` to derive from another component
// base. Every class of component is made this way, or its copies would be cut down to a base.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  int typeIndex() const override { return detail::ComponentTypeIndexOf<Derived>(); }
  std::uint8_t contactCallbacks() const override {
    // A callback the class does not override still names Component's own.
    using Contact = void (Component::*)(const Collision&);
    using Trigger = void (Component::*)(Collider&);
    constexpr bool enter = !std::is_same_v<decltype(&Derived::OnCollisionEnter), Contact>;
    constexpr bool stay = !std::is_same_v<decltype(&Derived::OnCollisionStay), Contact>;
    constexpr bool trigger = !std::is_same_v<decltype(&Derived::OnTriggerEnter), Trigger>;
    return (enter ? Component::kHearsEnter : 0) | (stay ? Component::kHearsStay : 0) |
           (trigger ? Component::kHearsTrigger : 0);
  }
  std::uint8_t framePhases() const override {
    using Phase = void (Component::*)();
    constexpr bool fixedUpdate = !std::is_same_v<decltype(&Derived::FixedUpdate), Phase>;
    constexpr bool update = !std::is_same_v<decltype(&Derived::Update), Phase>;
    constexpr bool lateUpdate = !std::is_same_v<decltype(&Derived::LateUpdate), Phase>;
    return (fixedUpdate ? Component::kFixedUpdates : 0) | (update ? Component::kUpdates : 0) |
           (lateUpdate ? Component::kLateUpdates : 0);
  }

 protected:
  using Base::Base;
};

// The component as a T, or null: what dynamic_cast says, asked once per class of component and
// then read from a table indexed by the class's number (for a final T, the number alone).
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
    // No class derives from a final one: the component is one exactly when its number is T's.
    return c->typeIndex() == detail::ComponentTypeIndexOf<T>() ? static_cast<T*>(c) : nullptr;
  } else {
    auto& known = detail::ComponentIsA<T>();
    auto index = static_cast<size_t>(c->typeIndex());
    if (index >= known.size()) known.resize(index + 1, 0);
    if (known[index] == 0) known[index] = dynamic_cast<T*>(c) ? 1 : 2;
    if (known[index] == 2) return nullptr;
    // An interface beside Component is reached sideways, which only dynamic_cast does.
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
}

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

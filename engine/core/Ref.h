#pragma once
// A checked reference: for a pointer that can outlive its target (pooled pieces, merge effects,
// objects kept across scene loads, anything held across frames outside its own tree). Like a
// physics engine's body id it names the target together with a generation, the life the target
// had when the reference was taken; Get() is null once that life is over:
// - the target was destroyed, or
// - a pool handed the object out again (GameObject::BeginNewLife): whoever held its earlier life
//   holds a different piece now.
// Deactivating and activating the target keeps the same life. Inside one object tree, where
// owner and owned die together, plain pointers do.
//
// The generation lives in a small block the target and its references share, made at the first
// reference, so objects nobody refers to pay nothing and taking or copying a reference never
// allocates after that.
#include <cstdint>
#include <memory>

namespace engine {

template <class T>
class Ref;

// Base of everything a Ref may name: objects and components.
class Referable {
 public:
  Referable& operator=(const Referable&) = delete;

 protected:
  Referable() = default;
  // A copy is a target of its own, with no references yet.
  Referable(const Referable&) {}
  ~Referable() { EndLife(); }

  // Every reference taken so far goes stale.
  void EndLife() {
    if (life_) ++life_->generation;
  }

 private:
  template <class T>
  friend class Ref;

  struct Life {
    std::uint32_t generation = 0;
  };

  const std::shared_ptr<Life>& life() const {
    if (!life_) life_ = std::make_shared<Life>();
    return life_;
  }

  mutable std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  // Implicit, so taking a reference reads like keeping a pointer.
  Ref(T* target) : target_(target) {
    if (!target) return;
    life_ = target->life();
    generation_ = life_->generation;
  }

  // The target, or null once the life this reference was taken in is over.
  T* Get() const { return life_ && life_->generation == generation_ ? target_ : nullptr; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const Referable::Life> life_;
  std::uint32_t generation_ = 0;
};

}  // namespace engine

#pragma once
// The local position, rotation and scale of a transform and of each of its ancestors, as they
// were when taken. World poses and shapes are worked out from these values alone, so while the
// chain holds the same objects with the same bits, whatever was worked out from it then still
// stands, and no matrix needs to be made again. Telling that takes a few compares a link, where
// working it out again takes a matrix product a link.
#include <array>
#include <cstring>

#include "engine/core/GameObject.h"

namespace engine {

class ChainSnapshot {
 public:
  // Deeper chains are never taken: they are always worked out in full.
  static constexpr int kMaxLinks = 6;

  // Takes `o` and its ancestors (none for a null `o`). From `scaleOnlyFrom` up, only the scale
  // counts: what depends on the chain reads no more of those links.
  void Take(const GameObject* o, const GameObject* scaleOnlyFrom = nullptr) {
    count_ = 0;
    whole_ = -1;
    for (; o; o = o->parent()) {
      if (count_ == kMaxLinks) return Forget();
      if (o == scaleOnlyFrom) whole_ = count_;
      const Transform& t = o->transform();
      Link& link = links_[static_cast<size_t>(count_++)];
      link.object = o;
      link.position = t.localPosition();
      link.rotation = t.localRotation();
      link.scale = t.localScale();
    }
    if (whole_ < 0) whole_ = count_;
  }
  void Forget() { count_ = kNone; }

  // The chain from `o` up is the one taken, bit for bit.
  bool Matches(const GameObject* o) const {
    int i = 0;
    for (; o; o = o->parent(), ++i) {
      if (i >= count_) return false;
      const Link& link = links_[static_cast<size_t>(i)];
      const Transform& t = o->transform();
      if (link.object != o || !SameBits(link.scale, t.localScale())) return false;
      if (i < whole_ && !(SameBits(link.position, t.localPosition()) && SameBits(link.rotation, t.localRotation())))
        return false;
    }
    return i == count_;
  }

  // Equal bits, so equal results of the same arithmetic (unlike ==, which takes -0 for 0).
  template <class V>
  static bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
  }

 private:
  static constexpr int kNone = -1;

  struct Link {
    const GameObject* object;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  int count_ = kNone;
  int whole_ = 0;  // links below this one count whole, the rest by their scale
  std::array<Link, kMaxLinks> links_;
};

}  // namespace engine

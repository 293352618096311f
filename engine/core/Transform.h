#pragma once
// Position, rotation and scale of an object relative to its parent. The hierarchy itself
// (parent, children in order) is held by GameObject; Transform is its spatial view.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

namespace detail {
// Counts the changes of every transform (made, moved, turned, scaled, put under another parent).
inline std::uint64_t transformChanges = 0;
// Where in that count a followed transform (see Transform::Follow) last changed.
inline std::uint64_t followedTransformChange = 0;
}  // namespace detail

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    Changed();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat rotation) {
    localRotation_ = rotation;
    Changed();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    ScaleChanged();
  }

  // Where in the count of all transforms' changes this one last changed at all, and where its
  // scale or parent last did. A chain of transforms whose stamps are all at most a count read
  // earlier is as it was then, bit for bit, so whatever was worked out from it then still stands.
  std::uint64_t changeStamp() const { return changed_; }
  std::uint64_t scaleStamp() const { return scaleChanged_; }
  static std::uint64_t changeCount() { return detail::transformChanges; }
  // Something works values out from this transform and would rather not look at it again while
  // it stays as it is: from now on every change of it also counts as the latest followed change,
  // so nothing followed has changed since a count read earlier while followedChange() is at most
  // that count.
  void Follow() { followed_ = true; }
  static std::uint64_t followedChange() { return detail::followedTransformChange; }
  // For a follower that changed a transform only it follows, and took note of that itself: the
  // changes since `before` (what followedChange() gave then) do not count as followed ones.
  static void UncountFollowedSince(std::uint64_t before) { detail::followedTransformChange = before; }

  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // A direct child by name.
  Transform* Find(std::string_view name) const;

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }
  // World scale as the product of the local scales up the tree (rotation shear ignored).
  Vec3 lossyScale() const;

  Mat4 localMatrix() const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  void CopyLocalFrom(const Transform& other) {
    SetLocalPosition(other.localPosition_);
    SetLocalRotation(other.localRotation_);
    SetLocalScale(other.localScale_);
  }

 private:
  void Changed() {
    changed_ = ++detail::transformChanges;
    if (followed_) detail::followedTransformChange = changed_;
  }
  void ScaleChanged() {
    Changed();
    scaleChanged_ = changed_;
  }

  GameObject* owner_;
  bool followed_ = false;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = kIdentityRotation;
  Vec3 localScale_{1.0f};
  // A new transform is new to everyone who looks at it.
  std::uint64_t changed_ = ++detail::transformChanges;
  std::uint64_t scaleChanged_ = changed_;
};

// The frame an object's local values are measured in (its parent's world frame), worked out
// once for several reads and writes of the object's world pose that leave its parent where it
// is. Each gives exactly what the Transform's own method of that name gives. The default one is
// the frame of a top-level object.
class ParentFrame {
 public:
  ParentFrame() = default;
  explicit ParentFrame(const Transform& t);

  // Inline: a body's pose written back makes several of these calls at every step.
  Vec3 Position(const Transform& t) const {
    return hasParent_ ? Vec3(toWorld_ * Vec4(t.localPosition(), 1.0f)) : t.localPosition();
  }
  Quat Rotation(const Transform& t) const { return hasParent_ ? rotation_ * t.localRotation() : t.localRotation(); }
  void SetPosition(Transform& t, Vec3 world) const {
    t.SetLocalPosition(hasParent_ ? Vec3(fromWorld_ * Vec4(world, 1.0f)) : world);
  }
  void SetRotation(Transform& t, Quat world) const {
    t.SetLocalRotation(hasParent_ ? glm::normalize(inverseRotation_ * world) : world);
  }

 private:
  bool hasParent_ = false;
  Mat4 toWorld_{1.0f};
  Mat4 fromWorld_{1.0f};
  Quat rotation_ = kIdentityRotation;
  Quat inverseRotation_ = kIdentityRotation;
};

}  // namespace engine

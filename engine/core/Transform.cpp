/*
 * Works out world poses from the local position, rotation and scale by climbing the parents on
 * every call, so a moved parent shows at once in its children. World setters convert into the
 * parent's space and then go through the local setters. The hierarchy itself belongs to the owning
 * GameObjects, and changes of parent or order go through MoveTo.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::GetChild(int index) const { return &owner_->child(index)->transform(); }

// Looks at direct children only and returns the first match.
Transform* Transform::Find(std::string_view name) const {
  for (int i = 0; i < owner_->childCount(); ++i)
    if (owner_->child(i)->name == name) return &owner_->child(i)->transform();
  return nullptr;
}

// Scale applies first, then rotation, then translation: (1, 0, 0) scaled by 2, turned 90 degrees
// about z and moved by (5, 0, 0) ends at (5, 2, 0).
Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  // Solves parent * local = world for local; normalizing keeps rounding from building up.
  SetLocalRotation(p ? glm::normalize(glm::inverse(p->rotation()) * world) : world);
}

// Multiplies axis by axis and ignores rotation, so below a rotated, unevenly scaled parent it only
// approximates the true scale.
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f)); }

// Takes the parent's pose once; later moves of the parent don't reach it.
ParentFrame::ParentFrame(const Transform& t) : hasParent_(t.parent() != nullptr) {
  if (!hasParent_) return;
  toWorld_ = t.parent()->localToWorldMatrix();
  fromWorld_ = glm::inverse(toWorld_);
  rotation_ = t.parent()->rotation();
  inverseRotation_ = glm::inverse(rotation_);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // Read before the move, since afterwards the same calls would climb the new parents.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  GameObject* target = newParent ? newParent->gameObject() : nullptr;
  owner_->MoveTo(target, -1);
  // What lies above counts for the scale too.
  ScaleChanged();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.0f);
    Vec3 local = localScale_;
    // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale is 0
    // can't be divided and takes the world value.
    for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
    SetLocalScale(local);
  }
}

int Transform::GetSiblingIndex() const {
  // Uses parent_ because parent() is null for top-level objects, which still have an order under
  // the hidden root.
  GameObject* p = owner_->parent_;
  if (!p) return 0;
  for (int i = 0; i < p->childCount(); ++i)
    if (p->child(i) == owner_) return i;
  return 0;
}

void Transform::SetSiblingIndex(int index) { owner_->MoveTo(owner_->parent(), index); }

void Transform::SetAsLastSibling() { owner_->MoveTo(owner_->parent(), -1); }

void Transform::SetAsFirstSibling() { owner_->MoveTo(owner_->parent(), 0); }

}  // namespace engine

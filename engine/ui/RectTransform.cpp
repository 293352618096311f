/*
 * Turns anchors, pivot, size delta and anchored position into a Transform's local position, and
 * reads back moves made directly on the Transform. The applied fields record what was last placed,
 * which is how such a move or a new parent is noticed. Each basic setter therefore pulls first,
 * then changes its field, then applies; SyncTree repeats the pull and apply down the tree.
 */
#include "engine/ui/RectTransform.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

Vec2 LocalXY(const Transform& t) { return {t.localPosition().x, t.localPosition().y}; }

// Size of an element whose anchors span part of `parent`.
Vec2 SizeIn(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta) {
  // With equal anchors the size is sizeDelta alone; anchors 0 to 1 in a parent 800 wide with a
  // delta of -20 give 780.
  return Vec2(parent.width, parent.height) * (anchorMax - anchorMin) + sizeDelta;
}

}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
  GameObject* parent = gameObject()->parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  const RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& parent) const {
  Vec2 size = SizeIn(parent, anchorMin_, anchorMax_, sizeDelta_);
  // The pivot is the local origin, so 100 wide with pivot 0.5 runs from -50 to 50.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  const Transform& t = *transform();
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::canvasRect() const {
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  // Starts inside out so the first corner sets both bounds; a rotated element gets the box that
  // encloses it.
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& corner : GetWorldCorners()) {
    Vec2 p(canvas ? canvas->transform()->InverseTransformPoint(corner) : corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::screenRect() const {
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  return RectTransformUtility::ScreenRect(*this, canvas ? canvas->eventCamera() : nullptr);
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  // The pivot picks a point between the anchors: anchors 0 and 1 with pivot 0.5 refer to the
  // parent's middle.
  Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parent.min() + Vec2(parent.width, parent.height) * anchor;
}

Vec2 RectTransform::anchoredPosition() const {
  const Transform& t = *transform();
  Vec2 local = LocalXY(t);
  if (t.parent() != appliedParent_) {
    // Reparented: a kept local position keeps the anchored position (as a copy placed under a
    // new parent does); a changed one (the world position was kept) is measured anew.
    return local == appliedLocal_ ? anchoredPosition_ : local - AnchorReference(parentRect());
  }
  // With a reference of 400, a Transform moved from 410 to 430 reads as an anchored position of
  // 30.
  return local == appliedLocal_ ? anchoredPosition_ : local - appliedReference_;
}

void RectTransform::PullTransform() {
  const Transform& t = *transform();
  anchoredPosition_ = anchoredPosition();
  // From here on the Transform counts as placed by us, so a second look changes nothing.
  appliedLocal_ = LocalXY(t);
  // Keeps reference plus anchored position equal to the local position, which the next outside
  // move is measured against.
  appliedReference_ = appliedLocal_ - anchoredPosition_;
  appliedParent_ = t.parent();
}

void RectTransform::Apply(const Rect& parent) {
  Transform& t = *transform();
  appliedReference_ = AnchorReference(parent);
  appliedLocal_ = appliedReference_ + anchoredPosition_;
  appliedParent_ = t.parent();
  // Only x and y are laid out; z stays as it was set.
  Vec3 local = t.localPosition();
  local.x = appliedLocal_.x;
  local.y = appliedLocal_.y;
  t.SetLocalPosition(local);
}

void RectTransform::SyncTree() { SyncTree(parentRect()); }

void RectTransform::OnEnable() { SyncTree(); }

void RectTransform::SyncTree(const Rect& parent) {
  // Must come before Apply, which would otherwise overwrite a move made on the Transform.
  PullTransform();
  Apply(parent);
  // Handed down so children need not look it up. A child without a RectTransform ends the walk on
  // its branch.
  Rect own = RectIn(parent);
  GameObject& o = *gameObject();
  for (int i = 0; i < o.childCount(); ++i)
    if (auto* child = o.child(i)->GetComponent<RectTransform>()) child->SyncTree(own);
}

void RectTransform::Changed() { SyncTree(parentRect()); }

void RectTransform::SetAnchorMin(Vec2 value) {
  // Pulled before the anchors change, since a reparented element is measured with the anchors it
  // had.
  PullTransform();
  anchorMin_ = value;
  Changed();
}

void RectTransform::SetAnchorMax(Vec2 value) {
  PullTransform();
  anchorMax_ = value;
  Changed();
}

// Setting both together walks the subtree once instead of twice.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  PullTransform();
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}

void RectTransform::SetPivot(Vec2 value) {
  PullTransform();
  pivot_ = value;
  Changed();
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  PullTransform();
  anchoredPosition_ = value;
  // Only this element moves; its children are placed relative to it.
  Apply(parentRect());
}

void RectTransform::SetSizeDelta(Vec2 value) {
  PullTransform();
  sizeDelta_ = value;
  Changed();
}

void RectTransform::SetOffsetMin(Vec2 value) {
  PullTransform();
  // Moves the lower-left corner and keeps the upper-right: at position 0, size 100 and pivot 0.5,
  // going from -50 to -30 gives size 80 and position 10, so the far edge stays at 50.
  Vec2 shift = value - (anchoredPosition_ - sizeDelta_ * pivot_);
  sizeDelta_ -= shift;
  anchoredPosition_ += shift * (Vec2(1.0f) - pivot_);
  Changed();
}

void RectTransform::SetOffsetMax(Vec2 value) {
  PullTransform();
  // The mirror case: moving the upper edge from 50 to 70 gives size 120 and position 10, with the
  // lower edge still at -50.
  Vec2 shift = value - (anchoredPosition_ + sizeDelta_ * (Vec2(1.0f) - pivot_));
  sizeDelta_ += shift;
  anchoredPosition_ += shift * pivot_;
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect parent = parentRect();
  float parentSize = axis == 0 ? parent.width : parent.height;
  Vec2 delta = sizeDelta_;
  // Takes off what the anchors already span: 300 wanted across half of an 800 parent needs a delta
  // of -100. The axis is an index, 0 for width and 1 for height.
  delta[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
  SetSizeDelta(delta);
}

}  // namespace engine

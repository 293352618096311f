#pragma once
// The rectangle of a UI element, kept beside its object's Transform. The element sits in its
// parent's rectangle by anchors (fractions of the parent), a pivot (fraction of itself), an
// anchored position (pivot relative to the anchors) and a size delta (size beyond what the
// anchors span). Rotation and scale are the Transform's own.
//
// The anchored position is written into the Transform's local x and y; code that moves the
// Transform directly (world moves, reparenting) is read back into the anchored position, so
// both views stay one. When a parent's rectangle changes, its children keep their anchored
// positions and follow it.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform final : public Behaviour<RectTransform> {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  // Lower-left and upper-right corners relative to the anchors.
  Vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
  Vec2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }

  void SetAnchorMin(Vec2 value);
  void SetAnchorMax(Vec2 value);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 value);
  void SetAnchoredPosition(Vec2 value);
  void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
  void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
  void SetSizeDelta(Vec2 value);
  // Moves one edge pair, keeping the other.
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
  // Makes the size along an axis (0 = x, 1 = y) exactly `size`, whatever the anchors span.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in this element's local space; the pivot is at the origin.
  Rect rect() const { return RectIn(parentRect()); }
  // The same, for a parent rectangle already known.
  Rect RectIn(const Rect& parent) const;
  // Corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  // The box around the element in its canvas's units (origin at the canvas centre), and on the
  // screen in pixels through the canvas's camera. Outside any canvas, the world box.
  Rect canvasRect() const;
  Rect screenRect() const;

  // The rectangle of the parent element, or an empty one at the parent's origin when the parent
  // is not a UI element.
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;

  // Brings this element and everything below it in line with their parents' rectangles, taking
  // in any direct moves of their Transforms. The canvas does this in every frame that changed
  // its scene trees (objects made, freed, moved or switched on or off).
  void SyncTree();

  // A copy placed under a new parent, or an element shown again, takes its place at once.
  void OnEnable() override;
  // An element put under another parent takes its place at the end of the frame, when its
  // canvas lays out its tree again.
  void OnTransformParentChanged() override { ++hierarchyChanges_; }

  // Counts elements made, freed and put under another parent: whether a canvas has something
  // to lay out at the end of the frame that no setter has laid out yet.
  static unsigned hierarchyChanges() { return hierarchyChanges_; }

 private:
  // Where the anchored position is measured from, in the parent's local space.
  Vec2 AnchorReference(const Rect& parent) const;
  // Takes a direct move of the Transform (or a new parent) into anchoredPosition_.
  void PullTransform();
  // Writes the anchored position into the Transform for the given parent rectangle.
  void Apply(const Rect& parent);
  // After a change of this element's rectangle: re-applies it and its whole subtree.
  void Changed();
  void SyncTree(const Rect& parent);

  // Counts this element's making (also as a copy) and freeing.
  struct Counted {
    Counted() { ++hierarchyChanges_; }
    Counted(const Counted&) { ++hierarchyChanges_; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { ++hierarchyChanges_; }
  };
  static inline unsigned hierarchyChanges_ = 1;
  Counted counted_;
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0.0f};
  Vec2 sizeDelta_{100.0f};
  // What Apply last wrote, to recognise moves made through the Transform.
  Vec2 appliedLocal_{0.0f};
  Vec2 appliedReference_{0.0f};
  const void* appliedParent_ = nullptr;
};

}  // namespace engine

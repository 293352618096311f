#pragma once
// A scroll view: dragging inside it moves `content` behind `viewport` (its own rectangle when
// none is set) along the enabled axes, and so does the wheel, scrollSensitivity canvas units a
// notch, stopping at the content's edges. Elastic content may be pulled past its edges with growing
// resistance and springs back; clamped content stops at them. Released content glides on with
// its drag velocity, slowing by decelerationRate per second. The listeners hear the normalized
// position (0 at the left or bottom end, 1 at the right or top end) in every frame in which the
// content or the view has moved, however it was moved.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the spring takes to bring elastic content back, roughly.
  float elasticity = 0.1f;
  bool inertia = true;
  // The part of the velocity left after one second.
  float decelerationRate = 0.135f;
  // Canvas units a second.
  Vec2 velocity{0.0f};
  // Canvas units one wheel notch moves the content.
  float scrollSensitivity = 60;
  UiEvent<Vec2> onValueChanged;

  bool dragging() const { return dragging_; }
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(0, position); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(1, position); }
  void StopMovement() { velocity = Vec2(0.0f); }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void VisitReferences(ReferenceMap& map) override;

 private:
  RectTransform* viewRect() const;
  // In the view's local space.
  Rect ViewBounds() const;
  // The content's box in the view's local space; content smaller than the view counts as
  // filling it, placed by its pivot.
  Rect ContentBounds() const;
  // How far content moved by `delta` must go back to cover the view where it can.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetNormalizedPosition(int axis, float position);
  // Moves the content along the enabled axes only.
  void SetContentAnchoredPosition(Vec2 position);
  std::optional<Vec2> LocalCursor(const PointerEventData& eventData) const;
  void RememberState();

  bool dragging_ = false;
  Vec2 pointerStartLocalCursor_{0.0f};
  Vec2 contentStartPosition_{0.0f};
  Vec2 prevPosition_{0.0f};
  Rect prevViewBounds_;
  Rect prevContentBounds_;
};

}  // namespace engine

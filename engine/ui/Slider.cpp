/*
 * Keeps a value within its range and mirrors it in the anchors of the fill and the handle. Code
 * and pointer input both end in Set, which stores the value, moves the visuals and then tells the
 * listeners, or does nothing when the clamped value is the same. Pointer positions become a
 * fraction of the track first, then a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, true);
  // Set returns early when the value itself stays, yet its place moves with the range: 5 in 0 to
  // 10 sits at 0.5, and at 0.75 once the minimum is -10.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::Clamp(float value) const {
  // Written out rather than std::clamp, which has no answer for a minimum above the maximum.
  float v = value < minValue_ ? minValue_ : (value > maxValue_ ? maxValue_ : value);
  return wholeNumbers_ ? std::nearbyint(v) : v;
}

void Slider::Set(float value, bool notify) {
  float clamped = Clamp(value);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (std::abs(maxValue_ - minValue_) < 1e-6f) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  // Anchors run from left and bottom, so reversed directions are mirrored: a normalized value of
  // 0.25 from right to left gives 0.75, with the fill spanning 0.75 to 1 and the handle at 0.75.
  float at = reversed() ? 1 - normalizedValue() : normalizedValue();
  if (fillRect) {
    Vec2 min(0.0f), max(1.0f);
    if (reversed()) min[axis()] = at;
    else max[axis()] = at;
    fillRect->SetAnchors(min, max);
  }
  if (handleRect) {
    Vec2 min(0.0f), max(1.0f);
    min[axis()] = max[axis()] = at;
    handleRect->SetAnchors(min, max);
  }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
  // The handle's track when there is a handle, else the fill's.
  RectTransform* track = handleRect ? handleRect->parentRectTransform() : nullptr;
  if (!track && fillRect) track = fillRect->parentRectTransform();
  if (!track) return;
  Rect area = track->rect();
  float length = axis() == 0 ? area.width : area.height;
  if (length <= 0) return;
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  std::optional<Vec2> local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
      *track, eventData.position, canvas ? canvas->eventCamera() : nullptr);
  if (!local) return;
  // Local points are relative to the track's pivot, hence the subtraction: on a track 200 wide
  // with a centred pivot, x = 50 gives (50 + 100) / 200 = 0.75. Points beyond the ends count as
  // the ends.
  float along = std::clamp(((*local)[axis()] - area.min()[axis()]) / length, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - along : along);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // Goes first so that the press is recorded and tinted before the listeners hear of a new value.
  Selectable::OnPointerDown(eventData);
  if (IsInteractable()) SetFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
  if (IsInteractable()) SetFromPointer(eventData);
}

void Slider::VisitReferences(ReferenceMap& map) {
  Selectable::VisitReferences(map);
  map(fillRect);
  map(handleRect);
}

}  // namespace engine

#pragma once
// A value between a minimum and a maximum, set by code or by pressing and dragging along the
// slider. The fill stretches from the start to the value and the handle sits at the value, both
// through their anchors inside their parents; pressing jumps the value to the pointer.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Behaviour<Slider, Selectable>, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // Each of these clamps the value again, telling the listeners if that changes it.
  void SetMinValue(float value);
  void SetMaxValue(float value);
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  // Clamped to the range (and rounded, half to even, with wholeNumbers); the listeners hear of
  // a change only.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // 0 at the minimum, 1 at the maximum (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  void Awake() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void VisitReferences(ReferenceMap& map) override;

 private:
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& eventData);

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace engine

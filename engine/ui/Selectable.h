#pragma once
// Base of the controls a player presses (buttons, toggles, sliders). A control reacts only while
// it is interactable, enabled and allowed by the canvas groups above it; its target graphic is
// tinted to show whether it is normal, pressed or disabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  // The graphic that shows the state; the control's own graphic when none is set.
  Graphic* targetGraphic = nullptr;
  ColorBlock colors;

  bool IsInteractable() const;
  // Held down by the pointer, and interactable when it was pressed.
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void VisitReferences(ReferenceMap& map) override;

 protected:
  Selectable() = default;

 private:
  void ShowState(const Color& tint);
  void RefreshTint();

  bool pressed_ = false;
};

}  // namespace engine

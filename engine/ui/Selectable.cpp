/*
 * Tracks whether a control is held down and tints its graphic to match. The pointer handlers
 * record the press, and RefreshTint combines it with IsInteractable, which is worked out anew at
 * each call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateAt(*gameObject()).interactable;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  RefreshTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  // Set directly, since RefreshTint gives a control that is not enabled the disabled colour.
  ShowState(colors.normalColor);
}

// Interactivity can change through fields and groups at any time; the tint follows each frame.
void Selectable::LateUpdate() { RefreshTint(); }

void Selectable::OnPointerDown(PointerEventData&) {
  // A press that arrives while the control cannot react is not remembered, even if it becomes
  // interactable before the release.
  pressed_ = IsInteractable();
  RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  RefreshTint();
}

void Selectable::VisitReferences(ReferenceMap& map) { map(targetGraphic); }

void Selectable::ShowState(const Color& tint) {
  if (targetGraphic) targetGraphic->SetTint(tint);
}

void Selectable::RefreshTint() {
  if (!IsInteractable()) ShowState(colors.disabledColor);
  else ShowState(pressed_ ? colors.pressedColor : colors.normalColor);
}

}  // namespace engine

#pragma once
// An on/off switch: a click flips it. `graphic` (the check mark) is shown exactly while it is on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Behaviour<Toggle, Selectable>, public IPointerClickHandler {
 public:
  Graphic* graphic = nullptr;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Tells the listeners when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(PointerEventData& eventData) override;
  void VisitReferences(ReferenceMap& map) override;

 private:
  void ShowGraphic();

  bool isOn_ = true;
};

}  // namespace engine

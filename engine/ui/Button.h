#pragma once
// A control that runs its listeners when it is clicked (pressed and released on it).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Behaviour<Button, Selectable>, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine

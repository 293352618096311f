#pragma once
// Pointer press and release of its object as listener lists, for code that wires a handler to an
// object it does not own (holding a button down, say).
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class EventTrigger : public Behaviour<EventTrigger>, public IPointerDownHandler, public IPointerUpHandler {
 public:
  UiEvent<PointerEventData&> onPointerDown;
  UiEvent<PointerEventData&> onPointerUp;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
};

}  // namespace engine

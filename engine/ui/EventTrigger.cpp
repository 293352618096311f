/*
 * Passes each pointer call, with its event data, to the matching listener list.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::OnPointerDown(PointerEventData& eventData) { onPointerDown.Invoke(eventData); }

void EventTrigger::OnPointerUp(PointerEventData& eventData) { onPointerUp.Invoke(eventData); }

}  // namespace engine

#pragma once
// Turns the primary pointer into UI events. In its Update, in a frame that has an event to send,
// it finds the top-most touch target under the pointer and, walking up from it to the first
// object with a handler:
// - on a press: pointer-down to the press object, and potential-drag to the drag object;
// - while held: begin-drag once the pointer has moved pixelDragThreshold from the press, then a
//   drag every frame it moves; a press object that is not the drag object gets its pointer-up
//   then and clicks no more;
// - on release: pointer-up to the press object, a click when the pointer is still over it, and
//   end-drag to a dragged object;
// - when the wheel turns: a scroll to the object under the pointer, pressed or not.
// A press that lands on a canvas that captures the pointer is kept from game code (InputState).
// Handlers on inactive objects and disabled components get nothing. One event system works at
// a time (the first enabled one); put it early in the scene so the frame's Update logic sees
// this frame's clicks, and nothing of a press the UI captured.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class EventSystem : public Behaviour<EventSystem> {
 public:
  float pixelDragThreshold = 10;

  EventSystem() = default;
  // A copy starts without a press in progress.
  EventSystem(const EventSystem& other);

  static EventSystem* current() { return current_; }
  // The top-most touch target under a screen point, over every active canvas.
  static RaycastResult Raycast(Vec2 screenPoint);
  // Whether the pointer is over a touch target now.
  bool IsPointerOverGameObject() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // An object held across frames (a press, a drag), through the handler that made it the
  // target: gone once that handler is.
  struct Held {
    Ref<Component> handler;
    GameObject* get() const {
      Component* h = handler.Get();
      return h ? h->gameObject() : nullptr;
    }
  };

  void LookUnderPointer();
  void Scroll(Vec2 notches);
  void Press();
  void ProcessDrag();
  void Release();
  void Clear();

  static EventSystem* current_;
  PointerEventData data_;
  Held press_;
  Held drag_;
  bool pressed_ = false;
  bool lookedUnderPointer_ = false;  // this frame's pointerCurrentRaycast is filled in
};

}  // namespace engine

#pragma once
// What the event system tells components about the primary pointer. A component takes an event
// by implementing its interface; the event system finds handlers by walking up from the touched
// element to the first object that has an enabled one, and calls every such handler there.
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// The top-most touch target under a screen point.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  // The root canvas the target belongs to.
  Canvas* canvas = nullptr;

  explicit operator bool() const { return gameObject != nullptr; }
};

// The primary pointer, as one press sees it. Objects named here are valid during the call.
struct PointerEventData {
  Vec2 position{0.0f};       // screen pixels, origin bottom-left
  Vec2 delta{0.0f};          // movement since the last frame
  Vec2 pressPosition{0.0f};  // where the press began
  RaycastResult pointerCurrentRaycast;  // what is under the pointer now
  GameObject* pointerPress = nullptr;   // the object that took the press
  GameObject* pointerDrag = nullptr;    // the object that takes drags of this press
  bool dragging = false;
  // A press that leaves its object for a drag no longer clicks.
  bool eligibleForClick = false;
  // Cleared by a drag handler that wants drags from the first movement on.
  bool useDragThreshold = true;
  // Wheel notches of this frame (up and right positive), for scroll handlers.
  Vec2 scrollDelta{0.0f};
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

// Sent to the object that took the press, wherever the pointer is when it lifts.
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

// Pressed and released on the same object.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

// At the press, to the object that would take a drag.
class IInitializePotentialDragHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;

 protected:
  ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

// Every frame the pointer moves during a drag.
class IDragHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;

 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;

 protected:
  ~IEndDragHandler() = default;
};

// The wheel turned over the object.
class IScrollHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;

 protected:
  ~IScrollHandler() = default;
};

}  // namespace engine

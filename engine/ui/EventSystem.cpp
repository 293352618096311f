#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

EventSystem* EventSystem::current_ = nullptr;

namespace {

// Enabled handlers of kind H on an active object.
template <class H>
std::vector<Component*> HandlersOn(const GameObject* object) {
  std::vector<Component*> found;
  if (!object || !object->activeInHierarchy()) return found;
  for (auto& c : object->components())
    if (c->enabled() && ComponentCast<H>(c.get())) found.push_back(c.get());
  return found;
}

// The first object from `start` upwards with a handler of kind H.
template <class H>
GameObject* HandlerObject(GameObject* start) {
  for (GameObject* o = start; o; o = o->parent())
    if (!HandlersOn<H>(o).empty()) return o;
  return nullptr;
}

// Calls every handler of kind H on the object; a handler that an earlier one switched off is
// skipped.
template <class H, class F>
void Send(GameObject* object, F&& call) {
  for (Component* c : HandlersOn<H>(object))
    if (c->isActiveAndEnabled()) call(*ComponentCast<H>(c));
}

// The first handler of kind H on the object, or null: what a press or drag holds it by.
template <class H>
Component* FirstHandler(GameObject* object) {
  std::vector<Component*> handlers = HandlersOn<H>(object);
  return handlers.empty() ? nullptr : handlers.front();
}

}  // namespace

EventSystem::EventSystem(const EventSystem& other) : Behaviour(other), pixelDragThreshold(other.pixelDragThreshold) {}

RaycastResult EventSystem::Raycast(Vec2 screenPoint) {
  std::vector<Canvas*> canvases = Canvas::CanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (RaycastResult hit = (*it)->Raycast(screenPoint)) return hit;
  return {};
}

bool EventSystem::IsPointerOverGameObject() const { return static_cast<bool>(Raycast(Input().pointerPosition())); }

void EventSystem::OnEnable() {
  if (!current_) current_ = this;
}

void EventSystem::OnDisable() {
  if (current_ == this) current_ = nullptr;
  Clear();
}

void EventSystem::Clear() {
  data_ = PointerEventData{};
  press_ = {};
  drag_ = {};
  pressed_ = false;
}

void EventSystem::Update() {
  if (!current_) current_ = this;  // the one before went away
  if (current_ != this) return;
  InputState& input = Input();
  data_.delta = input.pointerPosition() - data_.position;
  data_.position = input.pointerPosition();
  data_.pointerPress = press_.get();
  data_.pointerDrag = drag_.get();
  data_.pointerCurrentRaycast = {};
  lookedUnderPointer_ = false;
  if (input.wheel() != Vec2(0.0f)) Scroll(input.wheel());
  if (input.uiPointerDown()) {
    LookUnderPointer();
    if (pressed_) Release();  // the last release never reached us
    // Game code updating after this system sees nothing of the press.
    const Canvas* canvas = data_.pointerCurrentRaycast.canvas;
    if (canvas && canvas->capturesPointer) input.CapturePress();
    Press();
  }
  if (!pressed_) return;
  ProcessDrag();
  if (input.uiPointerUp() || !input.uiPointerHeld()) Release();
}

// Looked up at most once a frame, before the frame's first event is sent, and only when an event
// is sent: a held pointer that nothing hears of costs no walk over the canvases.
void EventSystem::LookUnderPointer() {
  if (lookedUnderPointer_) return;
  data_.pointerCurrentRaycast = Raycast(data_.position);
  lookedUnderPointer_ = true;
}

void EventSystem::Scroll(Vec2 notches) {
  LookUnderPointer();
  data_.scrollDelta = notches;
  Send<IScrollHandler>(HandlerObject<IScrollHandler>(data_.pointerCurrentRaycast.gameObject),
                       [this](IScrollHandler& h) { h.OnScroll(data_); });
  data_.scrollDelta = Vec2(0.0f);
}

void EventSystem::Press() {
  pressed_ = true;
  data_.delta = Vec2(0.0f);
  data_.pressPosition = data_.position;
  data_.dragging = false;
  data_.eligibleForClick = true;
  data_.useDragThreshold = true;

  GameObject* hit = data_.pointerCurrentRaycast.gameObject;
  if (GameObject* down = HandlerObject<IPointerDownHandler>(hit)) {
    press_ = {FirstHandler<IPointerDownHandler>(down)};
  } else {
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    press_ = {FirstHandler<IPointerClickHandler>(click)};
  }
  GameObject* drag = HandlerObject<IDragHandler>(hit);
  drag_ = {FirstHandler<IDragHandler>(drag)};
  data_.pointerPress = press_.get();
  data_.pointerDrag = drag_.get();

  Send<IPointerDownHandler>(data_.pointerPress, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  Send<IInitializePotentialDragHandler>(data_.pointerDrag,
                                        [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::ProcessDrag() {
  GameObject* drag = drag_.get();
  data_.pointerDrag = drag;
  if (!drag || data_.delta == Vec2(0.0f)) return;
  LookUnderPointer();
  if (!data_.dragging &&
      (!data_.useDragThreshold || glm::distance(data_.position, data_.pressPosition) >= pixelDragThreshold)) {
    Send<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    data_.dragging = true;
  }
  if (!data_.dragging) return;
  // A drag takes the press away from a button under it.
  if (GameObject* press = press_.get(); press && press != drag) {
    data_.pointerPress = press;
    Send<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    data_.eligibleForClick = false;
    press_ = {};
    data_.pointerPress = nullptr;
  }
  Send<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release() {
  LookUnderPointer();
  GameObject* press = press_.get();
  data_.pointerPress = press;
  Send<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  GameObject* clickTarget = HandlerObject<IPointerClickHandler>(data_.pointerCurrentRaycast.gameObject);
  if (press && press == clickTarget && data_.eligibleForClick)
    Send<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (GameObject* drag = drag_.get(); drag && data_.dragging)
    Send<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
  press_ = {};
  drag_ = {};
  pressed_ = false;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
  data_.dragging = false;
  data_.eligibleForClick = false;
}

}  // namespace engine

/*
 * Turns pointer, wheel and key feeds into held state and per-frame edges, which stay set until
 * EndFrame clears them. The pointer and key methods tell the listener before changing any state;
 * wheel turns are added up but not told.
 */
#include "engine/core/Input.h"

namespace engine {

void InputState::Feed(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::PointerDown: return PointerDown(event.position);
    case InputEvent::Kind::PointerMove: return PointerMove(event.position);
    case InputEvent::Kind::PointerUp: return PointerUp(event.position);
    case InputEvent::Kind::KeyDown: return KeyDown(event.key);
    case InputEvent::Kind::KeyUp: return KeyUp(event.key);
  }
}

void InputState::PointerDown(Vec2 screen) {
  Tell(InputEvent::Kind::PointerDown, screen);
  position_ = screen;
  if (!held_) wentDown_ = true;
  held_ = true;
}

void InputState::PointerMove(Vec2 screen) {
  Tell(InputEvent::Kind::PointerMove, screen);
  position_ = screen;
}

void InputState::PointerUp(Vec2 screen) {
  Tell(InputEvent::Kind::PointerUp, screen);
  position_ = screen;
  if (held_) wentUp_ = true;
  held_ = false;
}

void InputState::Wheel(Vec2 notches) { wheel_ += notches; }

void InputState::KeyDown(const std::string& key) {
  Tell(InputEvent::Kind::KeyDown, position_, key);
  // A repeat of a key already held fails the insert, so it makes no new press.
  if (keysHeld_.insert(key).second) keysDown_.insert(key);
}

void InputState::KeyUp(const std::string& key) {
  Tell(InputEvent::Kind::KeyUp, position_, key);
  keysHeld_.erase(key);
}

void InputState::CapturePress() {
  if (held_ || wentDown_) captured_ = true;
}

void InputState::EndFrame() {
  wentDown_ = false;
  wentUp_ = false;
  wheel_ = Vec2(0);
  // A released press stays captured up to here, so its release is hidden from game code too.
  if (!held_) captured_ = false;
  keysDown_.clear();
}

}  // namespace engine

#include "engine/core/Input.h"

namespace engine {

void InputState::PointerDown(Vec2 screen) {
  position_ = screen;
  if (!held_) wentDown_ = true;
  held_ = true;
}

void InputState::PointerMove(Vec2 screen) { position_ = screen; }

void InputState::PointerUp(Vec2 screen) {
  position_ = screen;
  if (held_) wentUp_ = true;
  held_ = false;
}

void InputState::Wheel(Vec2 notches) { wheel_ += notches; }

void InputState::KeyDown(const std::string& key) {
  if (keysHeld_.insert(key).second) keysDown_.insert(key);
}

void InputState::KeyUp(const std::string& key) { keysHeld_.erase(key); }

void InputState::CapturePress() {
  if (held_ || wentDown_) captured_ = true;
}

void InputState::EndFrame() {
  wentDown_ = false;
  wentUp_ = false;
  wheel_ = Vec2(0);
  if (!held_) captured_ = false;
  keysDown_.clear();
}

}  // namespace engine

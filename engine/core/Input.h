#pragma once
// Input state of one frame: the primary pointer (mouse and touch alike) and the keyboard.
// Backends and the scenario driver feed it before the frame; the frame reads it.
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class InputState {
 public:
  // Feeding.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  // Clears the per-frame edges; the runtime calls it after each frame.
  void EndFrame();

  // Reading (screen pixels, origin bottom-left as in the camera conversions).
  bool pointerDown() const { return wentDown_; }
  bool pointerHeld() const { return held_; }
  bool pointerUp() const { return wentUp_; }
  Vec2 pointerPosition() const { return position_; }
  bool KeyHeld(const std::string& key) const { return keysHeld_.count(key) > 0; }
  bool KeyPressed(const std::string& key) const { return keysDown_.count(key) > 0; }

 private:
  Vec2 position_{0};
  bool held_ = false;
  bool wentDown_ = false;
  bool wentUp_ = false;
  std::set<std::string> keysHeld_;
  std::set<std::string> keysDown_;
};

}  // namespace engine

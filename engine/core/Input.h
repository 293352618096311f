#pragma once
// Input state of one frame: the primary pointer (mouse and touch alike), the mouse wheel and the
// keyboard.
// Backends and the scenario driver feed it before the frame; the frame reads it. The UI sees
// every press first and may capture one (a press on a page in front of the whole game): game
// code then does not see that press at all, from its start to its release.
#include <functional>
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// One feeding of the input, as a replay keeps it.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  Kind kind = Kind::PointerMove;
  Vec2 position{0};  // pointer events
  std::string key;   // key events
};

class InputState {
 public:
  using Listener = std::function<void(const InputEvent&)>;

  // Feeding.
  void Feed(const InputEvent& event);
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  // The wheel turned by `notches` (up and right positive); turns within a frame add up.
  void Wheel(Vec2 notches);
  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  // Clears the per-frame edges; the runtime calls it after each frame.
  void EndFrame();
  // Hears every feeding as it comes (a replay records them); empty for none.
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // Reading, as game code sees the pointer (screen pixels, origin bottom-left as in the camera
  // conversions): a captured press is neither down, held nor up here.
  bool pointerDown() const { return wentDown_ && !captured_; }
  bool pointerHeld() const { return held_ && !captured_; }
  bool pointerUp() const { return wentUp_ && !captured_; }
  Vec2 pointerPosition() const { return position_; }
  // Notches the wheel turned in this frame, over whatever is under the pointer.
  Vec2 wheel() const { return wheel_; }

  // The UI's side: every press, captured or not.
  bool uiPointerDown() const { return wentDown_; }
  bool uiPointerHeld() const { return held_; }
  bool uiPointerUp() const { return wentUp_; }
  // Keeps the press in progress from game code until the end of the frame it is released in.
  void CapturePress();

  bool KeyHeld(const std::string& key) const { return keysHeld_.count(key) > 0; }
  bool KeyPressed(const std::string& key) const { return keysDown_.count(key) > 0; }

 private:
  Vec2 position_{0};
  bool held_ = false;
  bool wentDown_ = false;
  bool wentUp_ = false;
  bool captured_ = false;
  Vec2 wheel_{0};
  std::set<std::string> keysHeld_;
  std::set<std::string> keysDown_;
  Listener listener_;

  void Tell(InputEvent::Kind kind, Vec2 position, const std::string& key = {}) {
    if (listener_) listener_({kind, position, key});
  }
};

}  // namespace engine

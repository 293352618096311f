#pragma once
// The device the game is shown on: a window, or nothing when headless. The app's loop asks it
// for input before each frame and has it draw the frame in the draw phase.
#include <string>

#include "engine/core/Input.h"

namespace engine {

class Display {
 public:
  virtual ~Display() = default;
  // Feeds pending device input; false once the player has closed the window.
  virtual bool PollEvents(InputState& input) = 0;
  // Draws the current frame of the active scene.
  virtual void Present() = 0;
  // Seconds the frame that just ended really took (a fixed step when headless).
  virtual float FrameSeconds() = 0;
  // Writes the last presented frame as PNG; false (with a logged error) when it cannot.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // True while the game window is out of focus or minimised (the game clock pauses).
  virtual bool paused() const { return false; }
};

}  // namespace engine

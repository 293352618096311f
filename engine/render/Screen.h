#pragma once
// The screen the game is shown on, in pixels with the origin at the bottom-left. Backends (or the
// app's --size and --safe-area options) set it; cameras and UI layout read it.
#include "engine/core/Math.h"

namespace engine {

// The screen of one run; the runtime keeps it, Screen reads and sets it.
class ScreenState {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  int width() const { return width_; }
  int height() const { return height_; }
  Rect safeArea() const { return safeArea_; }
  void SetSize(int width, int height);
  void SetSafeArea(Rect area);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  Rect safeArea_{0, 0, kDefaultWidth, kDefaultHeight};
};

// The current run's screen.
class Screen {
 public:
  static int width();
  static int height();
  // The part of the screen not covered by notches or system bars.
  static Rect safeArea();

  // A new size also resets the safe area to the whole screen; set a smaller one afterwards.
  static void SetSize(int width, int height);
  // Clipped to the screen.
  static void SetSafeArea(Rect area);
};

}  // namespace engine

/*
 * Holds the run's screen size and safe area, reached through static calls that forward to the
 * current run. A new size resets the safe area to the full screen, so a custom area has to be set
 * after the size.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void ScreenState::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    // Everything divides by the screen size; keep the last good one.
    Log::Warning("screen size {}x{} ignored: both sides must be positive", width, height);
    return;
  }
  width_ = width;
  height_ = height;
  safeArea_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void ScreenState::SetSafeArea(Rect area) {
  Vec2 lo = glm::clamp(area.min(), Vec2(0), Vec2(width_, height_));
  // Clamping from lo keeps the size from going negative: on a 100-wide screen, an area from 120 to
  // 150 becomes zero wide at 100.
  Vec2 hi = glm::clamp(area.max(), lo, Vec2(width_, height_));
  safeArea_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

int Screen::width() { return Runtime::Current().screen().width(); }
int Screen::height() { return Runtime::Current().screen().height(); }
Rect Screen::safeArea() { return Runtime::Current().screen().safeArea(); }
void Screen::SetSize(int width, int height) { Runtime::Current().screen().SetSize(width, height); }
void Screen::SetSafeArea(Rect area) { Runtime::Current().screen().SetSafeArea(area); }

}  // namespace engine

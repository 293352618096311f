#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
Rect g_safeArea{0, 0, Screen::kDefaultWidth, Screen::kDefaultHeight};
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
Rect Screen::safeArea() { return g_safeArea; }

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    // Everything divides by the screen size; keep the last good one.
    Log::Warning("screen size {}x{} ignored: both sides must be positive", width, height);
    return;
  }
  g_width = width;
  g_height = height;
  g_safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(Rect area) {
  Vec2 lo = glm::clamp(area.min(), Vec2(0), Vec2(g_width, g_height));
  Vec2 hi = glm::clamp(area.max(), lo, Vec2(g_width, g_height));
  g_safeArea = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine

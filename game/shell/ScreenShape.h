#pragma once
// The screen the interface was last fitted to. The fitting components keep one and fit again when the window is
// resized or goes fullscreen, starting over from the scene's own values each time.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

struct ScreenShape {
  int width = 0;
  int height = 0;
  engine::Rect safeArea{};

  static ScreenShape Current();
  // Width divided by height.
  float aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
  friend bool operator==(const ScreenShape&, const ScreenShape&) = default;
};

// How an element stood before any fitting moved it, so each fitting starts from there.
class PlacementMemory {
 public:
  // Remembers each element's placement the first time, and puts it back on every later call.
  void RememberOrRestore(const std::vector<engine::RectTransform*>& elements);

 private:
  struct Placement {
    engine::RectTransform* rect;
    engine::Vec2 anchorMin, anchorMax, position, size;
    engine::Vec3 scale;
  };
  std::vector<Placement> placements_;
  bool remembered_ = false;
};

}  // namespace game

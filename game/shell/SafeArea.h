#pragma once
// Fits a full-screen UI container to the part of the screen that notches and system bars leave free, when it is
// created and again, from the scene's own values, whenever the window is resized.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/shell/ScreenShape.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class SafeArea : public engine::Behaviour<SafeArea> {
 public:
  // Raised a little when the safe area stops short of the top edge.
  std::vector<engine::RectTransform*> exceptions;
  // Shades that fill their parent inside the fitted container, stretched back over the whole screen so a notch band
  // is shaded and its touches stopped like the rest.
  std::vector<engine::RectTransform*> fullScreen;
  engine::Canvas* canvasScaler = nullptr;
  engine::Rect safeArea{};
  engine::Vec2 minAnchor{0.0f};
  engine::Vec2 maxAnchor{1.0f};

  void Awake() override;
  void Update() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void Fit();

  ScreenShape fitted_;
  PlacementMemory placements_;
  float sceneMatch_ = 0;
};

}  // namespace game

#pragma once
// Fits a full-screen UI container to the part of the screen that notches and system bars leave free, once when it is
// created.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class SafeArea : public engine::Behaviour<SafeArea> {
 public:
  // Raised a little when the safe area stops short of the top edge.
  std::vector<engine::RectTransform*> exceptions;
  engine::Canvas* canvasScaler = nullptr;
  engine::Rect safeArea{};
  engine::Vec2 minAnchor{0.0f};
  engine::Vec2 maxAnchor{1.0f};

  void Awake() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void ApplySafeArea();
};

}  // namespace game

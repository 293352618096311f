#pragma once
// Rearranges the interface at start: screens wider than 9:16 (tablets, landscape) get the corner buttons drawn in
// towards the middle and the wide reference resolution; narrower phones get a few elements shifted and rescaled;
// landscape screens also get elements of their own beside the container.
// A resized window is fitted again, from the scene's own placements.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/shell/ScreenShape.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class CameraAdjust : public engine::Behaviour<CameraAdjust> {
 public:
  // A value of exactly 0 leaves that property as it is.
  struct UIStuff {
    engine::RectTransform* topCenterUIs = nullptr;
    float posY = 100;
    float scale = 1;
  };
  struct MobileButtons {
    engine::RectTransform* mobileButtons = nullptr;
    float scale = 1;
  };

  // Our addition for landscape screens (wider than tall), whose sides the container leaves free: the element moves to
  // its place there, anchored at `anchor`.
  struct LandscapePlace {
    engine::RectTransform* element = nullptr;
    engine::Vec2 anchor{0.5f};
    engine::Vec2 anchoredPosition{0.0f};
  };

  std::vector<UIStuff> uiStuffs;
  std::vector<MobileButtons> mobileButtons;
  std::vector<engine::RectTransform*> topSideButtons;
  std::vector<engine::RectTransform*> lowSideButtons;
  std::vector<engine::RectTransform*> topCenterUis;
  std::vector<engine::RectTransform*> middleLowButtons;
  std::vector<engine::RectTransform*> mobileUis;
  std::vector<LandscapePlace> landscapePlaces;
  engine::Canvas* canvasScaler = nullptr;
  // The canvas's reference resolution on wide screens.
  engine::Vec2 wideReferenceResolution{1920, 1080};
  float defaultAspect = 0.5625f;

  void Start() override;
  void Update() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void Fit();
  void WideScreen();
  void NarrowScreen();
  void Landscape();

  ScreenShape fitted_;
  PlacementMemory placements_;
  engine::Vec2 sceneReference_{0.0f};
};

}  // namespace game

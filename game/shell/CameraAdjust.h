#pragma once
// Rearranges the interface once at start: screens wider than 9:16 (tablets, landscape) get the corner buttons drawn in
// towards the middle and a landscape canvas; narrower phones get a few elements shifted and rescaled.
#include <vector>

#include "engine/core/Component.h"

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

  std::vector<UIStuff> uiStuffs;
  std::vector<MobileButtons> mobileButtons;
  std::vector<engine::RectTransform*> topSideButtons;
  std::vector<engine::RectTransform*> lowSideButtons;
  std::vector<engine::RectTransform*> topCenterUis;
  std::vector<engine::RectTransform*> middleLowButtons;
  std::vector<engine::RectTransform*> mobileUis;
  engine::Canvas* canvasScaler = nullptr;
  float defaultAspect = 0.5625f;

  void Start() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void WideScreen();
  void NarrowScreen();
};

}  // namespace game

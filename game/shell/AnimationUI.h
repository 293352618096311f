#pragma once
// The entrance of a panel's elements, played every time the panel is shown: pop-ins by scale, fades, slides into
// place and endless turning, all optionally held back by a delay during which the panel is invisible. Pop-in buttons
// and the scroll view take no touches until their pop-in has settled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class AnimationUI : public engine::Behaviour<AnimationUI> {
 public:
  struct UIScaleAnim {
    engine::RectTransform* uiObj = nullptr;
    float delay = 0;
    float initialScale = 0;
    float duration = 0;
    float targetScale = 1;
  };
  struct UIRotateAnim {
    engine::RectTransform* uiObj = nullptr;
    // Kept with the entry; turning starts at once.
    float delay = 0;
    float duration = 0;
  };
  struct UIMoveAnim {
    engine::RectTransform* uiObj = nullptr;
    engine::Vec2 initialPosition{0.0f};
    engine::Vec2 targetPosition{0.0f};
    float delay = 0;
    float duration = 0;
  };
  struct UIFadeInAnim {
    engine::RectTransform* uiObj = nullptr;
    float targetOpacity = 0;
    float delay = 0;
    float duration = 0;
    float initialOpacity = 0;
    // Fade the object's fade group instead of its graphic.
    bool canvas = false;
  };
  struct UIFadeOutAnim {
    engine::RectTransform* uiObj = nullptr;
    float delay = 0;
    float duration = 0;
    engine::Ease easeType = engine::Ease::OutBounce;
  };

  // Seconds of real time the panel stays invisible before everything starts.
  float delayAnim = 0;
  std::vector<UIScaleAnim> scaleAnim;
  std::vector<UIRotateAnim> rotateAnim;
  std::vector<UIMoveAnim> moveAnim;
  std::vector<UIFadeInAnim> fadeInAnim;
  std::vector<UIFadeOutAnim> fadeOutAnim;
  int level = 0;
  // On the first level, after a delayed start, `goal` moves into view and `goalStart` hides.
  engine::RectTransform* goal = nullptr;
  engine::GameObject* goalStart = nullptr;
  engine::ScrollRect* scrollrect = nullptr;

  void OnEnable() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  engine::Routine DelayedStart();
  engine::Routine EnableScrollLater();
  void StartAll();
  void Scale();
  void FadeIn();
  void FadeOut();
  void Move();
  void Rotate();
};

}  // namespace game

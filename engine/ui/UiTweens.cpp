/*
 * Makes tweens out of a getter, a setter, an end value and a duration, each driving one property
 * of a UI element. The lambdas keep a plain pointer to the element, so the tween must not run
 * after the element is gone; tying it to the element's game object through SetTarget covers that.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
  CanvasGroup* g = &group;
  return To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration)
      .SetTarget(g->gameObject());
}

Tween DOFade(Graphic& graphic, float endAlpha, float duration) {
  Graphic* g = &graphic;
  return To<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration)
      .SetTarget(g->gameObject());
}

// Writes all four channels, alpha included, so a DOFade running on the same graphic would compete
// with it for color.a.
Tween DOColor(Graphic& graphic, Color endValue, float duration) {
  Graphic* g = &graphic;
  return To<Color>([g] { return g->color; }, [g](Color c) { g->color = c; }, endValue, duration)
      .SetTarget(g->gameObject());
}

Tween DOAnchorPos(RectTransform& rect, Vec2 endValue, float duration) {
  RectTransform* r = &rect;
  return To<Vec2>([r] { return r->anchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); }, endValue,
                  duration)
      .SetTarget(r->gameObject());
}

Tween DOAnchorPosY(RectTransform& rect, float endValue, float duration) {
  RectTransform* r = &rect;
  return To<float>([r] { return r->anchoredPosition().y; }, [r](float y) { r->SetAnchoredPositionY(y); }, endValue,
                   duration)
      .SetTarget(r->gameObject());
}

}  // namespace engine

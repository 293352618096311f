#pragma once
// Tweens of UI properties on top of the tween library. Each belongs to the animated element's
// object, so destroying the object kills it.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
// The alpha of the graphic's colour.
Tween DOFade(Graphic& graphic, float endAlpha, float duration);
Tween DOColor(Graphic& graphic, Color endValue, float duration);
Tween DOAnchorPos(RectTransform& rect, Vec2 endValue, float duration);
Tween DOAnchorPosY(RectTransform& rect, float endValue, float duration);

}  // namespace engine

/*
 * Finds a graphic's rectangle and canvas by component lookup on each call, so neither is cached
 * here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

// Alpha multiplies too: 0.5 with a tint of 0.5 draws at 0.25.
Color Graphic::drawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

Rect Graphic::drawRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect{};
}

}  // namespace engine

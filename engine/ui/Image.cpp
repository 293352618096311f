/*
 * Narrows the drawn rectangle to the sprite's proportions, or keeps it whole without a usable
 * sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

Rect Image::drawRect() const {
  Rect r = Graphic::drawRect();
  if (!preserveAspect || !sprite || sprite->rect().width <= 0 || sprite->rect().height <= 0) return r;
  // A 200 by 100 sprite in a 100 by 100 rectangle scales by 0.5, to 100 by 50.
  float scale = std::min(r.width / sprite->rect().width, r.height / sprite->rect().height);
  Vec2 size = Vec2(sprite->rect().width, sprite->rect().height) * scale;
  Vec2 min = r.center() - size * 0.5f;
  return {min.x, min.y, size.x, size.y};
}

}  // namespace engine

#pragma once
// A picture stretched over its rectangle, tinted by its colour. With preserveAspect it is drawn
// as large as fits inside the rectangle at the sprite's own proportions, centred.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Behaviour<Image, Graphic> {
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;

  Rect drawRect() const override;
};

}  // namespace engine

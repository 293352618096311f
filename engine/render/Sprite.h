#pragma once
// A picture: a rectangle of a shared texture, its size in world units (pixels per unit) and the
// pivot it is drawn around.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
 public:
  // `rect` in texture pixels; `pivot` as a fraction of the rectangle (0.5, 0.5 is the centre).
  Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, float pixelsPerUnit = 100.0f,
         Vec2 pivot = Vec2(0.5f));
  // The whole texture.
  Sprite(std::string name, std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec2 pivot() const { return pivot_; }

  // Size in world units at scale 1.
  Vec2 size() const { return Vec2(rect_.width, rect_.height) / pixelsPerUnit_; }
  // The drawn rectangle around the pivot, in the renderer's local units.
  Rect localRect() const;

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  float pixelsPerUnit_;
  Vec2 pivot_;
};

}  // namespace engine

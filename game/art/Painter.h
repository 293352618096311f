#pragma once
// A small software painter for the generated art: shapes by signed distance in pixels, blended
// over what is there with a one-pixel soft edge. Coordinates run from the bottom-left corner
// with y up, as texture rows do, so the result becomes a texture as it stands.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game::art {

using engine::Color;
using engine::Vec2;

Color Darker(Color c, float amount);   // towards black by `amount` (0..1)
Color Lighter(Color c, float amount);  // towards white by `amount` (0..1)
// Hue turned by `degrees`, saturation and value scaled.
Color Shifted(Color c, float degrees, float saturation = 1, float value = 1);
float Luminance(Color c);
// Signed distance to a closed polygon (negative inside, by the even-odd rule).
float PolygonDistance(const std::vector<Vec2>& vertices, Vec2 p);

class Painter {
 public:
  Painter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Shapes crossing an edge come back in on the other side (seamless tiles).
  void SetWrap(bool wrap) { wrap_ = wrap; }

  void Fill(Color color);
  // The general shape: `distance(p)` is negative inside; `shade(p)` gives the colour there.
  // Only pixels within `reach` of `centre` are visited.
  template <class Distance, class Shade>
  void PaintShaded(Vec2 centre, float reach, Distance distance, Shade shade);
  template <class Distance>
  void Paint(Vec2 centre, float reach, Distance distance, Color color) {
    PaintShaded(centre, reach, distance, [color](Vec2) { return color; });
  }

  void Disc(Vec2 centre, float radius, Color color);
  void Ring(Vec2 centre, float radius, float thickness, Color color);
  void Ellipse(Vec2 centre, Vec2 radii, Color color, float degrees = 0);
  // A stroke with round ends.
  void Line(Vec2 a, Vec2 b, float thickness, Color color);
  // Part of a circle between two angles (degrees, counter-clockwise from +x), round ends.
  void Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float thickness, Color color);
  void Polygon(const std::vector<Vec2>& points, Color color);
  void RoundedRect(Vec2 min, Vec2 max, float radius, Color color);
  // A five-pointed star.
  void Star(Vec2 centre, float outer, float inner, float degrees, Color color);
  void Heart(Vec2 centre, float size, Color color);

  // Another picture laid over this one, centred at `centre`, scaled, its colour kept by
  // `saturation` (0 grey, 1 as painted).
  void Draw(const Painter& picture, Vec2 centre, float scale, float saturation = 1);

  // RGBA bytes of the rows [y0, y1), bottom row first, ready for a texture.
  std::vector<std::uint8_t> Bytes(int y0, int y1) const;
  std::vector<std::uint8_t> Bytes() const { return Bytes(0, height_); }

 private:
  void Blend(int x, int y, Color color, float coverage);

  int width_;
  int height_;
  bool wrap_ = false;
  std::vector<Color> pixels_;
};

// A sprite of a `width` x `height` picture that `paint` paints the first time it is drawn, so
// a picture never shown costs nothing; `widthWorld` world units wide, pivot at `pivot`
// (fractions of the picture).
std::shared_ptr<engine::Sprite> PaintedSprite(const std::string& name, int width, int height, float widthWorld,
                                              std::function<void(Painter&)> paint, Vec2 pivot = Vec2(0.5f));

template <class Distance, class Shade>
void Painter::PaintShaded(Vec2 centre, float reach, Distance distance, Shade shade) {
  auto paintAt = [&](Vec2 offset) {
    int x0 = std::max(0, static_cast<int>(std::floor(centre.x + offset.x - reach)) - 1);
    int x1 = std::min(width_, static_cast<int>(std::ceil(centre.x + offset.x + reach)) + 2);
    int y0 = std::max(0, static_cast<int>(std::floor(centre.y + offset.y - reach)) - 1);
    int y1 = std::min(height_, static_cast<int>(std::ceil(centre.y + offset.y + reach)) + 2);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Vec2 pixel(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        Vec2 p = pixel - offset;
        float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
        if (coverage > 0) Blend(x, y, shade(p), coverage);
      }
  };
  if (!wrap_) {
    paintAt(Vec2(0));
    return;
  }
  float w = static_cast<float>(width_), h = static_cast<float>(height_);
  for (float dy : {-h, 0.0f, h})
    for (float dx : {-w, 0.0f, w})
      if (centre.x + dx + reach >= -1 && centre.x + dx - reach <= w + 1 && centre.y + dy + reach >= -1 &&
          centre.y + dy - reach <= h + 1)
        paintAt(Vec2(dx, dy));
}

}  // namespace game::art

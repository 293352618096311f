/*
 * A software canvas that draws antialiased shapes and turns them into texture bytes. Most shapes
 * are given as a signed distance, negative inside and zero on the outline, which goes to Paint
 * with a centre and a reach enclosing the shape; stars and hearts are built from the simpler ones.
 * Pixels stay as floating-point colours with straight alpha until Bytes converts them to 8 bits.
 * PaintedSprite wraps the whole path, from an empty canvas to bytes, in a callback owned by a
 * texture.
 */
#include "game/art/Painter.h"

#include <numbers>

namespace game::art {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }


// Transparent pixels take the colour of their painted neighbours, a few pixels deep, so filtering
// and mipmaps blend edges with the shape's own colour instead of with black.
void BleedIntoTransparent(std::vector<std::uint8_t>& rgba, int width, int height) {
  std::vector<std::uint8_t> known(static_cast<size_t>(width * height));
  for (size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] > 0;
  std::vector<size_t> grown;
  for (int pass = 0; pass < 4; ++pass) {
    grown.clear();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        size_t i = static_cast<size_t>(y * width + x);
        if (known[i]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          int nx = x + dx[k], ny = y + dy[k];
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          size_t j = static_cast<size_t>(ny * width + nx);
          if (!known[j]) continue;
          for (int c = 0; c < 3; ++c) sum[c] += rgba[j * 4 + static_cast<size_t>(c)];
          ++n;
        }
        if (n == 0) continue;
        for (int c = 0; c < 3; ++c) rgba[i * 4 + static_cast<size_t>(c)] = static_cast<std::uint8_t>(sum[c] / n);
        grown.push_back(i);
      }
    // Stops early when nothing was left to fill, or when the picture is fully transparent and
    // there is no colour to spread.
    if (grown.empty()) break;
    // Marked only after the whole pass. Marking during the scan would let a colour run along the
    // scan direction across many pixels at once. Alpha stays 0, so the visible shape does not
    // change.
    for (size_t i : grown) known[i] = 1;
  }
}

}  // namespace

// Negative inside, positive outside. Works on squared distances and takes one root at the end.
// Needs at least one point, and neighbouring points must differ, because the edge's squared length
// is a divisor.
float PolygonDistance(const std::vector<Vec2>& v, Vec2 p) {
  float d = glm::dot(p - v[0], p - v[0]);
  float sign = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    // The vector from the nearest point of the edge to p; the clamp keeps that point between the
    // two corners.
    Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Flips the sign for each edge that crosses p's height on one side of it, so an odd number of
    // crossings means inside. Using >= at one end and < at the other counts a corner shared by two
    // edges once.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = Cross(e, w) > 0;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

Color Darker(Color c, float amount) { return engine::Lerp(c, Color{0.08f, 0.05f, 0.1f, c.a}, amount); }
Color Lighter(Color c, float amount) { return engine::Lerp(c, Color{1, 1, 1, c.a}, amount); }
// The weights add up to 1, so a grey keeps its own value; Draw relies on this when it changes
// saturation.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Turns the hue by `degrees` and multiplies saturation and value, both clamped to 1; alpha is
// kept. A grey has no hue, so turning it changes nothing.
Color Shifted(Color c, float degrees, float saturation, float value) {
  // Through HSV.
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  float d = mx - mn, h = 0;
  if (d > 1e-6f) {
    // Hue counted in sixths of the circle. Adding 6 before the remainder handles more blue than
    // green: -0.5 becomes 5.5, which is 330 degrees.
    if (mx == c.r) h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
    else h = (c.r - c.g) / d + 4.0f;
  }
  // The 720 keeps the sum positive for turns down to -720: hue 30 turned by -90 gives 660, then
  // 300.
  h = std::fmod(h * 60.0f + degrees + 720.0f, 360.0f);
  float s = mx > 0 ? std::clamp(d / mx * saturation, 0.0f, 1.0f) : 0.0f;
  float v = std::clamp(mx * value, 0.0f, 1.0f);
  // Hue 30 at full saturation and value gives chroma 1, x 0.5 and m 0, so the result is (1, 0.5,
  // 0).
  float chroma = v * s, x = chroma * (1 - std::abs(std::fmod(h / 60.0f, 2.0f) - 1)), m = v - chroma;
  float r = 0, g = 0, b = 0;
  if (h < 60) r = chroma, g = x;
  else if (h < 120) r = x, g = chroma;
  else if (h < 180) g = chroma, b = x;
  else if (h < 240) g = x, b = chroma;
  else if (h < 300) r = x, b = chroma;
  else r = chroma, b = x;
  return {r + m, g + m, b + m, c.a};
}

Painter::Painter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), Color::Clear()) {}

void Painter::Fill(Color color) { std::fill(pixels_.begin(), pixels_.end(), color); }

// Source-over blending with straight alpha. There is no bounds check, so x and y must lie on the
// canvas. Half-covered paint on an empty pixel keeps its full colour and gets alpha 0.5, without
// darkening.
void Painter::Blend(int x, int y, Color src, float coverage) {
  Color& dst = pixels_[static_cast<size_t>(y * width_ + x)];
  float a = src.a * coverage;
  float outA = a + dst.a * (1 - a);
  if (outA <= 0) return;
  auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
  dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
}

void Painter::Disc(Vec2 centre, float radius, Color color) {
  Paint(centre, radius, [=](Vec2 p) { return glm::length(p - centre) - radius; }, color);
}

void Painter::Ring(Vec2 centre, float radius, float thickness, Color color) {
  // The radius is the middle of the stroke, which extends half the thickness to either side; the
  // reach leaves another half for the soft edge.
  Paint(centre, radius + thickness, [=](Vec2 p) { return std::abs(glm::length(p - centre) - radius) - thickness * 0.5f; },
        color);
}

void Painter::Ellipse(Vec2 centre, Vec2 radii, Color color, float degrees) {
  float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  float scale = std::min(radii.x, radii.y);
  Paint(centre, std::max(radii.x, radii.y), [=](Vec2 p) {
    Vec2 d = p - centre;
    Vec2 local(c * d.x + s * d.y, -s * d.x + c * d.y);
    // An approximation, exact on the outline but too small along the longer axis: with radii 60
    // and 12, a point at 66 gives 0.1 * 12 = 1.2 instead of 6. Both radii must be above zero.
    return (glm::length(local / radii) - 1.0f) * scale;
  }, color);
}

void Painter::Line(Vec2 a, Vec2 b, float thickness, Color color) {
  Paint((a + b) * 0.5f, glm::length(b - a) * 0.5f + thickness, [=](Vec2 p) {
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Two equal ends would divide by zero; t = 0 turns such a line into a round dot.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t)) - thickness * 0.5f;
  }, color);
}

void Painter::Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float thickness, Color color) {
  float from = fromDegrees * kDegrees, to = toDegrees * kDegrees;
  Vec2 endA = centre + radius * Vec2(std::cos(from), std::sin(from));
  Vec2 endB = centre + radius * Vec2(std::cos(to), std::sin(to));
  Paint(centre, radius + thickness, [=](Vec2 p) {
    Vec2 d = p - centre;
    float angle = std::atan2(d.y, d.x);
    // Inside the angular span: distance to the circle; outside: to the nearer end.
    float rel = std::fmod(angle - from + 8 * std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>);
    // For an arc from 200 to 340, a point at -90 gives -90 - 200 + 1440 = 1150, or 70 after the
    // remainder, which is within the span of 140.
    if (rel <= to - from) return std::abs(glm::length(d) - radius) - thickness * 0.5f;
    return std::min(glm::length(p - endA), glm::length(p - endB)) - thickness * 0.5f;
  }, color);
}

void Painter::Polygon(const std::vector<Vec2>& points, Color color) {
  if (points.size() < 3) return;
  Vec2 lo = points[0], hi = points[0];
  for (Vec2 q : points) lo = glm::min(lo, q), hi = glm::max(hi, q);
  // The function refers to `points` without copying it, so it must not be kept beyond this call.
  Paint((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + 1, [&points](Vec2 p) { return PolygonDistance(points, p); },
        color);
}

void Painter::RoundedRect(Vec2 min, Vec2 max, float radius, Color color) {
  Vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  // Limits the corners to half the shorter side: a 10 by 4 box with radius 5 gets radius 2 and
  // becomes a capsule.
  radius = std::min({radius, half.x, half.y});
  Paint(centre, glm::length(half) + 1, [=](Vec2 p) {
    // How far p lies beyond the box shrunk by the radius. The first term below measures points
    // outside that box, the second those inside, and subtracting the radius rounds the corners.
    Vec2 q = glm::abs(p - centre) - (half - Vec2(radius));
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  }, color);
}

void Painter::Star(Vec2 centre, float outer, float inner, float degrees, Color color) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    // Tips and notches alternate every 36 degrees; with `degrees` at 0 the first tip points along
    // positive y.
    float a = (degrees + 90.0f + 36.0f * static_cast<float>(i)) * kDegrees;
    float r = i % 2 == 0 ? outer : inner;
    points.push_back(centre + r * Vec2(std::cos(a), std::sin(a)));
  }
  Polygon(points, color);
}

void Painter::Heart(Vec2 centre, float size, Color color) {
  // Two discs and a triangle pointing down.
  float r = size * 0.3f;
  Disc(centre + Vec2(-r * 0.95f, r * 0.6f), r, color);
  Disc(centre + Vec2(r * 0.95f, r * 0.6f), r, color);
  Polygon({centre + Vec2(-r * 1.9f, r * 0.35f), centre + Vec2(r * 1.9f, r * 0.35f), centre + Vec2(0, -size * 0.55f)}, color);
}

// Draws another canvas scaled around `centre` and clipped to this one. A saturation of 1 keeps the
// colours and 0 makes them grey; `scale` must be above zero.
void Painter::Draw(const Painter& picture, Vec2 centre, float scale, float saturation) {
  Vec2 half = Vec2(static_cast<float>(picture.width_), static_cast<float>(picture.height_)) * scale * 0.5f;
  int x0 = std::max(0, static_cast<int>(centre.x - half.x)), x1 = std::min(width_, static_cast<int>(centre.x + half.x) + 1);
  int y0 = std::max(0, static_cast<int>(centre.y - half.y)), y1 = std::min(height_, static_cast<int>(centre.y + half.y) + 1);
  auto texel = [&](int x, int y) {
    return picture.pixels_[static_cast<size_t>(std::clamp(y, 0, picture.height_ - 1) * picture.width_ + std::clamp(x, 0, picture.width_ - 1))];
  };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Bilinear: the picture is usually shown smaller than painted.
      Vec2 src = (Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - (centre - half)) / scale - Vec2(0.5f);
      // The half-pixel shifts line up pixel centres: at scale 0.5 the first pixel samples at 0.5 /
      // 0.5 - 0.5 = 0.5, midway between the first two texels.
      int sx = static_cast<int>(std::floor(src.x)), sy = static_cast<int>(std::floor(src.y));
      float fx = src.x - static_cast<float>(sx), fy = src.y - static_cast<float>(sy);
      Color c = engine::Lerp(engine::Lerp(texel(sx, sy), texel(sx + 1, sy), fx), engine::Lerp(texel(sx, sy + 1), texel(sx + 1, sy + 1), fx), fy);
      if (c.a <= 0) continue;
      float grey = Luminance(c);
      c = {grey + (c.r - grey) * saturation, grey + (c.g - grey) * saturation, grey + (c.b - grey) * saturation, c.a};
      // The alpha goes in as coverage with the colour made opaque, so it is applied once and not
      // squared.
      Blend(x, y, c.WithAlpha(1), c.a);
    }
}

// Rows y0 up to but not including y1, clamped to the canvas; y1 at or below y0 gives an empty
// result. Colour bleeds only within the chosen rows, not from those beyond them.
std::vector<std::uint8_t> Painter::Bytes(int y0, int y1) const {
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, y0, height_);
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(width_ * (y1 - y0) * 4));
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < width_; ++x) {
      const Color& c = pixels_[static_cast<size_t>(y * width_ + x)];
      rgba.insert(rgba.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    }
  BleedIntoTransparent(rgba, width_, y1 - y0);
  return rgba;
}

std::shared_ptr<engine::Sprite> PaintedSprite(const std::string& name, int width, int height, float widthWorld,
                                              std::function<void(Painter&)> paint, Vec2 pivot) {
  auto texture = std::make_shared<engine::Texture>(name, width, height, [width, height, paint = std::move(paint)] {
    Painter painter(width, height);
    paint(painter);
    return painter.Bytes();
  });
  // Pixels per world unit: 192 pixels over a width of 1 gives 192. `widthWorld` must not be zero.
  return std::make_shared<engine::Sprite>(name, texture, engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)},
                                          static_cast<float>(width) / widthWorld, pivot);
}

}  // namespace game::art

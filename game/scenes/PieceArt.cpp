/*
 * Draws the game's piece pictures in memory: each maker fills a transparent Raster back to front,
 * so a later shape covers an earlier one, then hands it to MakeSprite, which turns the pixels into
 * a texture and picks the scale that gives the wanted world width. Larger y counts as up
 * throughout. Body, eyes and disc makers draw a new sprite at each call, while the block and the
 * two icons are made at first use and shared from then on.
 */
#include "game/scenes/PieceArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

constexpr int kPieceSize = 128;

// Here `f` is the share of brightness kept, so a smaller value is darker; in Lighter it is the
// share of the way to white, so a larger value is lighter.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color Lighter(Color c, float f) { return engine::Lerp(c, Color::White(), f); }

// A small software painter: shapes by signed distance, blended with a one-pixel soft edge.
class Raster {
 public:
  Raster(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), Color::Clear()) {}

  // Only pixels within `reach` of `centre` can be covered.
  template <class Distance>
  void Paint(Color color, Vec2 centre, float reach, Distance distance) {
    // The bounds take in the soft edge and stop at the raster, so a shape that hangs over is cut.
    // Centre 64 with reach 63 gives 0 up to, but not including, 128.
    int x0 = std::max(0, static_cast<int>(centre.x - reach) - 1), x1 = std::min(width_, static_cast<int>(centre.x + reach) + 2);
    int y0 = std::max(0, static_cast<int>(centre.y - reach) - 1), y1 = std::min(height_, static_cast<int>(centre.y + reach) + 2);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        float d = distance(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        // `distance` must return pixels, negative inside the shape: -0.5 or less covers fully, 0
        // covers half, 0.5 or more not at all.
        float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (coverage > 0) Blend(pixels_[static_cast<size_t>(y * width_ + x)], color, coverage);
      }
    }
  }
  void Disc(Vec2 centre, float radius, Color color) {
    Paint(color, centre, radius, [=](Vec2 p) { return glm::length(p - centre) - radius; });
  }
  void Ellipse(Vec2 centre, Vec2 radii, Color color) {
    float scale = std::min(radii.x, radii.y);
    // Only an approximate distance, true to scale along the shorter axis. With radii 20 and 10, a
    // pixel's step at the long end changes it by just 0.5, so the edge there is softer. Both radii
    // must be above zero.
    Paint(color, centre, std::max(radii.x, radii.y), [=](Vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * scale; });
  }
  void Stroke(Vec2 a, Vec2 b, float width, Color color) {
    Paint(color, (a + b) * 0.5f, glm::length(b - a) * 0.5f + width, [=](Vec2 p) {
      Vec2 ab = b - a;
      // Clamping to the segment gives the stroke round ends, half a width beyond `a` and `b`. The
      // two points must differ, or this divides zero by zero.
      float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      return glm::length(p - (a + ab * t)) - width * 0.5f;
    });
  }
  std::shared_ptr<engine::Texture> ToTexture(const std::string& name) const {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels_.size() * 4);
    for (const Color& c : pixels_) {
      // Clamped before the cast so that no value wraps around in a byte; 0.5 becomes 128. Colour
      // is written as it is, not multiplied by alpha.
      for (float v : {c.r, c.g, c.b, c.a}) rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
    }
    auto texture = std::make_shared<engine::Texture>(name, width_, height_);
    texture->SetPixels(std::move(rgba));
    return texture;
  }

 private:
  // Source-over blending on colours not multiplied by alpha, hence the division by `outA`. Opaque
  // red at half coverage over a clear pixel gives alpha 0.5 and still full red, so soft edges
  // don't darken.
  static void Blend(Color& dst, Color src, float coverage) {
    float a = src.a * coverage;
    float outA = a + dst.a * (1 - a);
    if (outA <= 0) return;
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
  }

  int width_;
  int height_;
  std::vector<Color> pixels_;
};

// Two eyes around `centre`; `r` is the piece's radius in pixels.
void DrawEyes(Raster& raster, Vec2 centre, float r, const std::string& style, EyeLook look) {
  Color ink = Color::Hex(0x2b1d1d);
  float spacing = 0.36f * r;
  for (float side : {-1.0f, 1.0f}) {
    Vec2 eye = centre + Vec2(side * spacing, 0);
    float size = 0.15f * r;
    // The look is tested before the style, so dizzy and blinking eyes are the same for every
    // style. An unknown style name gets the plain dots of the last branch.
    if (look == EyeLook::Dizzy) {
      raster.Stroke(eye + Vec2(-size, -size), eye + Vec2(size, size), 0.07f * r, ink);
      raster.Stroke(eye + Vec2(-size, size), eye + Vec2(size, -size), 0.07f * r, ink);
    } else if (look == EyeLook::Blink || style == "sleepy") {
      raster.Stroke(eye + Vec2(-size, 0), eye + Vec2(size, 0), 0.07f * r, ink);
    } else if (style == "round") {
      raster.Disc(eye, size * 1.15f, Color::White());
      raster.Disc(eye + Vec2(0, -0.03f * r), size * 0.6f, ink);
      raster.Disc(eye + Vec2(0.04f * r, 0.02f * r), size * 0.22f, Color::White());
    } else {
      raster.Disc(eye, size * 0.75f, ink);
      raster.Disc(eye + Vec2(0.04f * r, 0.04f * r), size * 0.25f, Color::White());
    }
  }
}

std::shared_ptr<engine::Sprite> MakeSprite(const Raster& raster, const std::string& name, int widthPixels,
                                           float widthWorld) {
  // Pixels per world unit: 128 pixels for a diameter of 2 gives 64. `widthPixels` must be the
  // raster's own width, and `widthWorld` not zero.
  return std::make_shared<engine::Sprite>(name, raster.ToTexture(name), static_cast<float>(widthPixels) / widthWorld);
}

}  // namespace

std::shared_ptr<engine::Sprite> PieceBodySprite(const std::string& name, Color color, bool is3D,
                                                const std::string& eyeStyle, float diameter) {
  Raster raster(kPieceSize, kPieceSize);
  Vec2 c(kPieceSize * 0.5f);
  // One pixel short of the border, which leaves room for the soft edge.
  float r = kPieceSize * 0.5f - 1;
  if (is3D) {
    // A lit ball: dark rim, body shifted toward the light, and a soft highlight.
    raster.Disc(c, r, Darker(color, 0.62f));
    // Shifted by about 0.11r with radius 0.88r, it reaches 0.99r at most and so stays inside the
    // rim.
    raster.Disc(c + Vec2(-0.08f * r, 0.08f * r), r * 0.88f, color);
    raster.Disc(c + Vec2(-0.16f * r, 0.16f * r), r * 0.62f, Lighter(color, 0.18f));
    raster.Ellipse(c + Vec2(-0.36f * r, 0.44f * r), Vec2(0.2f * r, 0.13f * r), Color::White().WithAlpha(0.7f));
  } else {
    raster.Disc(c, r, Darker(color, 0.7f));
    raster.Disc(c, r - 0.06f * r, color);
    raster.Ellipse(c + Vec2(-0.38f * r, 0.42f * r), Vec2(0.18f * r, 0.11f * r), Color::White().WithAlpha(0.55f));
    DrawEyes(raster, c + Vec2(0, kEyeHeight * r), r, eyeStyle, EyeLook::Open);
  }
  return MakeSprite(raster, name, kPieceSize, diameter);
}

std::shared_ptr<engine::Sprite> EyesSprite(const std::string& name, Color bodyColor, const std::string& eyeStyle,
                                           EyeLook look, bool patch, float diameter) {
  // The same pixel scale as the body, cut to the strip the eyes occupy.
  int width = kPieceSize;
  // Half the height is enough: the patch reaches about 19 pixels from the middle, and the strip
  // has 32.
  int height = kPieceSize / 2;
  Raster raster(width, height);
  Vec2 c(width * 0.5f, height * 0.5f);
  float r = kPieceSize * 0.5f - 1;
  // Painted before the eyes, which would otherwise vanish under it. Its half width of 0.62r goes
  // past the widest open eye, which ends near 0.53r.
  if (patch) raster.Ellipse(c, Vec2(0.62f * r, 0.3f * r), bodyColor);
  DrawEyes(raster, c, r, eyeStyle, look);
  return MakeSprite(raster, name, width, diameter);
}

std::shared_ptr<engine::Sprite> DiscSprite(const std::string& name, Color color, float diameter) {
  int size = 64;
  Raster raster(size, size);
  Vec2 c(size * 0.5f);
  float r = size * 0.5f - 1;
  raster.Disc(c, r, Darker(color, 0.7f));
  raster.Disc(c + Vec2(-0.06f * r, 0.06f * r), r * 0.84f, color);
  return MakeSprite(raster, name, size, diameter);
}

std::shared_ptr<engine::Sprite> BlockSprite() {
  // Built once, at the first call; every caller holds the same sprite, so a change made through
  // one shows for all.
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    auto texture = std::make_shared<engine::Texture>("block", 4, 4);
    texture->SetPixels(std::vector<std::uint8_t>(4 * 4 * 4, 255));
    // Four pixels at four per unit make one world unit.
    return std::make_shared<engine::Sprite>("block", texture, 4.0f);
  }();
  return sprite;
}

std::shared_ptr<engine::Sprite> CoinIconSprite() {
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    Raster raster(64, 64);
    Vec2 c(32.0f);
    raster.Disc(c, 31, Color::Hex(0xc98a0b));
    raster.Disc(c, 26, Color::Hex(0xffc929));
    raster.Stroke(c + Vec2(0, -13), c + Vec2(0, 13), 6, Color::Hex(0xc98a0b));
    return MakeSprite(raster, "coin", 64, 1.0f);
  }();
  return sprite;
}

std::shared_ptr<engine::Sprite> PuzzleIconSprite() {
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    Raster raster(64, 64);
    Color piece = Color::Hex(0x8e5bd6);
    raster.Paint(piece, Vec2(30), 30, [](Vec2 p) {
      Vec2 d = glm::abs(p - Vec2(30, 30)) - Vec2(20);
      // Signed distance to a square from 10 to 50 on both axes: the first term counts outside it,
      // the second inside. The point (55, 30) gives 5, the centre -20.
      return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
    });
    // The knobs are centred 2 pixels beyond the square's edge and reach 61, within the 64. Sharing
    // its opaque colour, they join it without a seam.
    raster.Disc(Vec2(30, 52), 9, piece);
    raster.Disc(Vec2(52, 30), 9, piece);
    return MakeSprite(raster, "puzzle", 64, 1.0f);
  }();
  return sprite;
}

}  // namespace game

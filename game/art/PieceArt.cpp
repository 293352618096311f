/*
 * Draws the flat pictures and 3D surfaces of the game's pieces from signed-distance shapes given
 * in body radii. Builders such as AddEyes and AddTopper append layers to lists, and a layer's
 * place in its list is its place in the painting order. PaintLayers scales those lists to pixels
 * for a Painter, while PaintSurface samples the same shapes over a sphere. The sprite and material
 * functions at the end tie this to an ArtCache: they make a key, pick a picture size and hand over
 * a painting lambda. That lambda owns copies of its inputs, since it runs when the picture is
 * first needed.
 */
#include "game/art/PieceArt.h"

#include <array>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/ShaderNames.h"
#include "game/art/Painter.h"

namespace game::art {

namespace {

// Sprites get this many texture pixels per world unit (the 1080 x 1920 screen shows about 190; a
// touch of magnification there is not seen, and painting stays quick).
constexpr float kPixelsPerUnit = 160;
// The body's circle spans this much of the picture's width; toppers use the rest.
constexpr float kBodyFraction = 0.8f;
// Both limits hold for SideFor. A world unit of diameter needs 160 / 0.8 = 200 pixels of side, so
// the lower one applies below a diameter of 0.32 and the upper one above 2.56.
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 512;
// 3D surfaces: longitude across, latitude up.
constexpr int kSurfaceWidth = 256;
constexpr int kSurfaceHeight = 128;

constexpr float kOutline = 0.065f;  // in body radii
const Vec2 kEyeCentre(0.0f, 0.12f);
constexpr float kEyeSpacing = 0.34f;
const Vec2 kMouthCentre(0.0f, -0.2f);
// Direction towards the light: up, to the left and towards the viewer, with +z pointing out of the
// picture. It must stay unit length because Lit uses its dot product as a cosine.
const engine::Vec3 kSun = glm::normalize(engine::Vec3(-0.45f, 0.6f, 0.66f));

// Also works with e0 above e1, which gives a falling ramp: Smoothstep(0.15, -0.3, d) is 0 at d =
// 0.15 and 1 at d = -0.3. The two edges must differ, as their difference is the divisor.
float Smoothstep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// `softness` is the full width of the edge, in the unit of `distance`: the result is 1 at half of
// it inside the shape, 0.5 on the border and 0 at half of it outside.
float Coverage(float distance, float softness) { return std::clamp(0.5f - distance / softness, 0.0f, 1.0f); }

// Shapes in body space: the body's centre at the origin, its radius 1, y up.
using Distance = std::function<float(Vec2)>;
// `centre` and `reach` bound the pixels that get visited, so a reach that is too small cuts the
// shape off, while one too large only costs time. `distance` takes a body-space point and answers
// in body radii.
struct Layer {
  Vec2 centre;
  float reach;
  Distance distance;
  Color color;
};

float DiscDistance(Vec2 q, Vec2 c, float r) { return glm::length(q - c) - r; }
// Projects q onto the segment and clamps to its ends, which is what rounds them. The 1e-9 floor
// keeps a segment of zero length from dividing by zero, so it becomes a disc.
float SegmentDistance(Vec2 q, Vec2 a, Vec2 b, float width) {
  Vec2 ab = b - a;
  float t = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
  return glm::length(q - (a + ab * t)) - width * 0.5f;
}

// The distance captures by value, here and in the other builders, because the layer outlives the
// arguments it was made from.
Layer DiscLayer(Vec2 c, float r, Color color) {
  return {c, r, [=](Vec2 q) { return DiscDistance(q, c, r); }, color};
}
// The distance is approximate: q is turned back into the ellipse's own axes, measured against a
// unit circle and scaled by the smaller radius. The border itself is exact, but along the longer
// axis distances come out too short. With radii 0.4 and 0.1, a point 0.1 beyond the long end gives
// 0.025, so the edge is softer there.
Layer EllipseLayer(Vec2 c, Vec2 radii, Color color, float degrees = 0) {
  float co = std::cos(glm::radians(degrees)), si = std::sin(glm::radians(degrees));
  float scale = std::min(radii.x, radii.y);
  return {c, std::max(radii.x, radii.y), [=](Vec2 q) {
            Vec2 d = q - c;
            Vec2 local(co * d.x + si * d.y, -si * d.x + co * d.y);
            return (glm::length(local / radii) - 1.0f) * scale;
          }, color};
}
Layer SegmentLayer(Vec2 a, Vec2 b, float width, Color color) {
  return {(a + b) * 0.5f, glm::length(b - a) * 0.5f + width, [=](Vec2 q) { return SegmentDistance(q, a, b, width); },
          color};
}
// Part of a circle from `from` to `to` degrees (counter-clockwise from +x), round ends.
Layer ArcLayer(Vec2 c, float r, float from, float to, float width, Color color) {
  // `to` must not be below `from`. Angles are compared relative to a0, and the added 8 pi keeps
  // the fmod argument positive. From -60 to 200 the span is 260 degrees: a point at 210 has
  // relative angle 270, lies outside, and is measured to the nearer end instead.
  float a0 = glm::radians(from), a1 = glm::radians(to);
  Vec2 e0 = c + r * Vec2(std::cos(a0), std::sin(a0)), e1 = c + r * Vec2(std::cos(a1), std::sin(a1));
  return {c, r + width, [=](Vec2 q) {
            Vec2 d = q - c;
            float rel = std::fmod(std::atan2(d.y, d.x) - a0 + 8 * std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>);
            if (rel <= a1 - a0) return std::abs(glm::length(d) - r) - width * 0.5f;
            return std::min(glm::length(q - e0), glm::length(q - e1)) - width * 0.5f;
          }, color};
}
// Needs at least one point. The reach is half the diagonal of the bounding box, which covers each
// corner seen from the box's centre.
Layer PolygonLayer(std::vector<Vec2> points, Color color) {
  Vec2 lo = points[0], hi = points[0];
  for (Vec2 p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f, [points](Vec2 q) { return PolygonDistance(points, q); }, color};
}
// The same shape grown by `width` in `outline`, then the shape itself.
void Outlined(std::vector<Layer>& out, const Layer& shape, float width, Color outline) {
  // A copy for the outline's closure, which must not refer to `shape` after this call.
  Distance d = shape.distance;
  // Subtracting `width` moves the border outwards by that much. The grown shape has to go in
  // first, or it would cover the real one instead of showing as a rim around it.
  out.push_back({shape.centre, shape.reach + width, [d, width](Vec2 q) { return d(q) - width; }, outline});
  out.push_back(shape);
}

// `shadowRatio` is not a colour to paint with but a factor per channel, which Lit multiplies into
// whatever colour lies at a point.
struct Colors {
  Color body, outline, accent, belly, shadowRatio, ink, cheek, mouth, tongue;
};

// `size` indexes the palette directly, so the palette must have an entry for it.
Colors ColorsOf(const PieceSetContent& set, int size) {
  Colors c;
  c.body = set.palette[static_cast<size_t>(size)];
  float lum = Luminance(c.body);
  c.outline = Darker(Shifted(c.body, 0, 1.25f, 0.6f), 0.45f);
  Color shadow = Darker(Shifted(c.body, -12, 1.15f, 0.84f), 0.14f);
  // The cap at 1 keeps shadow from brightening a channel. A channel of nearly zero would make the
  // division meaningless, so it takes a fixed 0.7.
  auto ratio = [](float s, float b) { return b > 0.02f ? std::min(s / b, 1.0f) : 0.7f; };
  c.shadowRatio = {ratio(shadow.r, c.body.r), ratio(shadow.g, c.body.g), ratio(shadow.b, c.body.b), 1};
  // Patterns stand out from the body whatever its brightness; bodies with hardly any colour of
  // their own (whites, greys) get a pastel one that changes with the size.
  float chroma = std::max({c.body.r, c.body.g, c.body.b}) - std::min({c.body.r, c.body.g, c.body.b});
  // The hue turns 47 degrees per size, so size 3 gets the pink turned by 141 degrees, mixed 70%
  // into the body colour.
  if (chroma < 0.12f) c.accent = engine::Lerp(c.body, Shifted(Color::Hex(0xf78fa7), 47.0f * static_cast<float>(size)), 0.7f);
  else c.accent = lum > 0.6f ? Darker(Shifted(c.body, 22, 1.35f), 0.3f) : Lighter(Shifted(c.body, -18, 0.75f), 0.5f);
  // Very bright bodies leave no room for a lighter belly to show, so theirs is tinted towards the
  // accent instead.
  c.belly = lum > 0.8f ? engine::Lerp(c.body, c.accent, 0.55f) : Lighter(Shifted(c.body, -6, 0.7f), lum > 0.7f ? 0.7f : 0.55f);
  c.ink = Color::Hex(0x2a1b26);
  c.cheek = Color::Hex(0xff6f91, 0.42f);
  c.mouth = Color::Hex(0x5c1a2e);
  c.tongue = Color::Hex(0xff7a8c);
  return c;
}

// Body patterns, one per size: a coverage (0..1) of the accent colour over the body.
float PatternCoverage(int size, Vec2 q, float soft) {
  // `soft` is the edge width in body radii, so the distances below have to be in body radii too.
  // Shapes measured in a scaled space are multiplied back before they reach Coverage.
  auto disc = [&](Vec2 c, float r) { return Coverage(DiscDistance(q, c, r), soft); };
  // The clamp matters: asin of a value even slightly beyond 1 is not a number.
  float latitude = std::asin(std::clamp(q.y, -1.0f, 1.0f));  // stripes follow the ball's curve
  switch (size % kFruitTypeCount) {
    case 1: {  // belly
      return Coverage((glm::length((q - Vec2(0, -0.62f)) / Vec2(0.66f, 0.5f)) - 1) * 0.5f, soft);
    }
    case 2: {  // spots
      const std::array<std::pair<Vec2, float>, 7> spots = {{{{-0.55f, 0.45f}, 0.13f}, {{0.6f, 0.5f}, 0.1f},
                                                           {{-0.72f, -0.25f}, 0.12f}, {{0.72f, -0.2f}, 0.14f},
                                                           {{-0.3f, -0.7f}, 0.11f}, {{0.32f, -0.72f}, 0.1f},
                                                           {{0.05f, 0.8f}, 0.09f}}};
      float c = 0;
      // The strongest spot wins rather than the sum, so soft edges that meet cannot add up past 1.
      for (auto& [at, r] : spots) c = std::max(c, disc(at, r));
      return c;
    }
    case 3: {  // two bands round the bottom half
      // Band centres and half widths are in radians of latitude. The upper band runs from -0.67 to
      // -0.43, which is q.y from about -0.62 to -0.42.
      float b1 = std::abs(latitude + 0.55f) - 0.12f, b2 = std::abs(latitude + 0.95f) - 0.1f;
      return Coverage(std::min(b1, b2), soft);
    }
    case 5: {  // a heart on the belly
      // The heart is built at unit scale as two discs and a triangle joined by min. Multiplying by
      // 0.34 at the end turns the distance back into body radii.
      Vec2 h = (q - Vec2(0, -0.58f)) / 0.34f;
      float lobes = std::min(DiscDistance(h, {-0.48f, 0.2f}, 0.52f), DiscDistance(h, {0.48f, 0.2f}, 0.52f));
      float tip = PolygonDistance({{-0.95f, 0.05f}, {0.95f, 0.05f}, {0, -0.95f}}, h);
      return Coverage(std::min(lobes, tip) * 0.34f, soft);
    }
    case 6: {  // a cap over the crown with a wavy brim
      // The brim swings between 0.44 and 0.56. Everything above it counts as inside, since brim -
      // q.y is negative there.
      float brim = 0.5f + 0.06f * std::sin(q.x * 14.0f);
      return Coverage(brim - q.y, soft);
    }
    case 7: {  // big dapples
      float c = std::max({disc({-0.45f, -0.35f}, 0.26f), disc({0.5f, 0.15f}, 0.22f), disc({0.05f, -0.8f}, 0.18f),
                          disc({-0.15f, 0.7f}, 0.16f)});
      return c;
    }
    case 8: {  // slanted stripes
      // (0.8, 0.6) is a unit vector, so stripes repeat every 0.42 radii across their direction,
      // each 0.16 wide. The abs mirrors them about the line through the centre, and the 10 only
      // shifts their phase. The Smoothstep factor fades them out upwards: full strength below q.y
      // = -0.15, nothing above 0.2.
      float s = std::fmod(std::abs(q.x * 0.8f + q.y * 0.6f) + 10.0f, 0.42f);
      return Coverage((std::abs(s - 0.21f) - 0.08f), soft) * Smoothstep(-0.1f, 0.25f, -q.y + 0.1f);
    }
    case 9: {  // a star on the belly
      std::vector<Vec2> star;
      for (int i = 0; i < 10; ++i) {
        float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
        // Ten corners in steps of 36 degrees, starting straight up: even ones are the points, odd
        // ones the notches between them.
        star.push_back(Vec2(0, -0.55f) + (i % 2 == 0 ? 0.34f : 0.15f) * Vec2(std::cos(a), std::sin(a)));
      }
      return Coverage(PolygonDistance(star, q), soft);
    }
    case 10: {  // a zigzag band
      // A triangle wave between 0 and 0.15 with a period of a third of a radius. It moves the
      // band's centre from latitude -0.45 up to -0.30. Adding 10 keeps the fmod argument positive
      // on the left half, where the wave would otherwise break.
      float zig = std::abs(std::fmod(q.x * 3.0f + 10.0f, 1.0f) - 0.5f) * 0.3f;
      return Coverage(std::abs(latitude + 0.45f - zig) - 0.1f, soft);
    }
    case 11: {  // four-pointed sparkles
      const std::array<std::pair<Vec2, float>, 6> at = {{{{-0.58f, 0.38f}, 1.0f}, {{0.62f, 0.42f}, 0.8f}, {{-0.66f, -0.36f}, 0.9f},
                                                        {{0.66f, -0.32f}, 1.1f}, {{0.0f, -0.72f}, 1.0f}, {{0.12f, 0.8f}, 0.7f}}};
      float c = 0;
      for (auto& [a, s] : at) {
        // The abs folds four quadrants into one. The sum of square roots gives concave sides: for
        // s = 1 the tips lie 0.42 squared, about 0.18, from the centre, while the diagonal is cut
        // at 0.044 on each axis. The factor 0.3 * s only brings the value roughly to the scale of
        // a distance.
        Vec2 d = glm::abs(q - a) / s;
        c = std::max(c, Coverage((std::sqrt(d.x) + std::sqrt(d.y) - 0.42f) * 0.3f * s, soft));
      }
      return c;
    }
    case 12: {  // a target on the belly
      float r = glm::length(q - Vec2(0, -0.66f));
      // Rings are centred at 0.1, 0.3 and so on, each 0.08 wide. The second factor stops them at
      // radius 0.3, leaving one ring from 0.06 to 0.14 and the inner half of the next, from 0.26
      // to 0.3.
      return Coverage(std::abs(std::fmod(r, 0.2f) - 0.1f) - 0.04f, soft) * Coverage(r - 0.3f, soft);
    }
    default:
      return 0;  // sizes 0 and 4 are plain, the first and the chubby-cheeked
  }
}

// Bellies, hearts and stars are pale; spots and stripes are the accent colour.
bool PalePattern(int size) { return size == 1 || size == 5 || size == 9 || size == 12; }

// The body's own colour at q: the pattern over the palette colour, before light.
Color Albedo(const Colors& c, int size, Vec2 q, float soft) {
  // The factor 0.9 lets a tenth of the body colour through even in the middle of a pattern.
  return engine::Lerp(c.body, PalePattern(size) ? c.belly : c.accent, PatternCoverage(size, q, soft) * 0.9f);
}

// Flat pieces carry their light in the picture: a soft two-tone with a lit top and a bounce at
// the lower edge.
Color Lit(const Colors& c, Color albedo, Vec2 q) {
  // Treats the disc as the front of a sphere and takes its height as z, so (q, z) is the surface
  // normal. Callers scale q so that the rim of the coloured disc has length 1. The max guards
  // soft-edge pixels just outside, where the root would be of a negative number.
  float z = std::sqrt(std::max(0.0f, 1 - glm::dot(q, q)));
  float d = glm::dot(engine::Vec3(q, z), kSun);
  Color shaded{albedo.r * c.shadowRatio.r, albedo.g * c.shadowRatio.g, albedo.b * c.shadowRatio.b, 1};
  Color out = engine::Lerp(albedo, shaded, Smoothstep(0.15f, -0.3f, d) * 0.85f);
  out = engine::Lerp(out, Color::White(), Smoothstep(0.7f, 1.0f, d) * 0.22f);
  // The product of two ramps: one picks a thin band near the rim, the other the lower part,
  // leaning to the right where q.x adds to the sum.
  float bounce = Smoothstep(0.78f, 0.97f, glm::length(q)) * Smoothstep(0.1f, -0.5f, q.y + 0.3f * q.x);
  return engine::Lerp(out, Lighter(albedo, 0.3f), bounce * 0.35f);
}

// Eyes shrink slightly as the size grows: 1.2 at size 0, 0.9 at size 12.
float EyeScale(int size) { return 1.2f - 0.025f * static_cast<float>(size); }

void AddEyes(std::vector<Layer>& out, const std::string& style, Eyes look, int size, const Colors& c) {
  float s = EyeScale(size);
  for (float side : {-1.0f, 1.0f}) {
    Vec2 e = kEyeCentre + Vec2(side * kEyeSpacing, 0);
    // The expression is tested before the style, so dizzy and blinking eyes look alike in every
    // set. A style name that is not recognised ends up as dots.
    if (look == Eyes::Dizzy) {
      out.push_back(SegmentLayer(e + Vec2(-0.08f, -0.08f) * s, e + Vec2(0.08f, 0.08f) * s, 0.045f * s, c.ink));
      out.push_back(SegmentLayer(e + Vec2(-0.08f, 0.08f) * s, e + Vec2(0.08f, -0.08f) * s, 0.045f * s, c.ink));
    } else if (look == Eyes::Blink) {
      out.push_back(ArcLayer(e + Vec2(0, 0.07f * s), 0.11f * s, 235, 305, 0.045f * s, c.ink));
    } else if (style == "round") {
      out.push_back(DiscLayer(e, 0.175f * s, c.ink));
      out.push_back(DiscLayer(e, 0.145f * s, Color::White()));
      // Multiplying by -side moves both pupils towards the nose, while the glint below is offset
      // the same way in both eyes, as from one light.
      out.push_back(DiscLayer(e + Vec2(-side * 0.02f, -0.025f) * s, 0.085f * s, c.ink));
      out.push_back(DiscLayer(e + Vec2(0.03f, 0.035f) * s, 0.032f * s, Color::White()));
    } else if (style == "sleepy") {
      Vec2 centre = e;
      float r = 0.15f * s;
      out.push_back(DiscLayer(e, r + 0.025f * s, c.ink));
      out.push_back(DiscLayer(e, r, Color::White()));
      out.push_back(DiscLayer(e + Vec2(0, -0.045f) * s, 0.075f * s, c.ink));
      // The heavy upper lid, in the body's colour, with its dark edge.
      out.push_back({e, r + 0.03f * s, [=](Vec2 q) { return std::max(DiscDistance(q, centre, r + 0.03f * s), centre.y - 0.005f - q.y); },
                     Darker(c.body, 0.06f)});
      // Covers the straight cut of the lid, which is a disc limited by a half-plane: max of two
      // distances keeps only what lies inside both.
      out.push_back(SegmentLayer(e + Vec2(-r, -0.005f), e + Vec2(r, -0.005f), 0.04f * s, c.ink));
    } else {  // dots
      out.push_back(EllipseLayer(e, Vec2(0.085f, 0.115f) * s, c.ink));
      out.push_back(DiscLayer(e + Vec2(0.028f, 0.045f) * s, 0.032f * s, Color::White()));
    }
  }
}

void AddMouth(std::vector<Layer>& out, int size, const Colors& c) {
  Vec2 m = kMouthCentre;
  float w = 0.042f;
  // Makes half-disc mouths: the disc is cut along its top by max. Teeth take the upper 0.3 r. The
  // tongue is a smaller disc clipped to the mouth, starting 0.4 r down, so the two leave a gap
  // when both are asked for.
  auto openMouth = [&](float r, bool tongue, bool teeth) {
    Vec2 top = m + Vec2(0, 0.05f);
    out.push_back({top, r, [=](Vec2 q) { return std::max(DiscDistance(q, top, r), q.y - top.y); }, c.mouth});
    if (teeth)
      out.push_back({top, r, [=](Vec2 q) { return std::max({DiscDistance(q, top, r), q.y - top.y, top.y - r * 0.3f - q.y}); },
                     Color::White()});
    if (tongue) {
      Vec2 t = top + Vec2(0, -r * 0.95f);
      out.push_back({t, r, [=](Vec2 q) { return std::max(DiscDistance(q, t, r * 0.55f), DiscDistance(q, top, r)); }, c.tongue});
    }
  };
  switch (size % kFruitTypeCount) {
    // Angles from 180 to 360 are the lower half of a circle, which is why these arcs smile, and
    // why each centre sits above the mouth's own position.
    case 0: out.push_back(ArcLayer(m + Vec2(0, 0.1f), 0.13f, 225, 315, w, c.ink)); break;
    case 1:
      out.push_back(EllipseLayer(m, {0.065f, 0.08f}, c.mouth));
      break;
    case 2:  // :3
      out.push_back(ArcLayer(m + Vec2(-0.055f, 0.04f), 0.055f, 190, 350, w * 0.9f, c.ink));
      out.push_back(ArcLayer(m + Vec2(0.055f, 0.04f), 0.055f, 190, 350, w * 0.9f, c.ink));
      break;
    case 3: openMouth(0.13f, true, false); break;
    case 4:
      out.push_back(ArcLayer(m + Vec2(0, 0.08f), 0.11f, 220, 320, w, c.ink));
      out.push_back(EllipseLayer(m + Vec2(0.04f, -0.05f), {0.05f, 0.06f}, c.tongue));
      break;
    case 5: out.push_back(ArcLayer(m + Vec2(0, 0.06f), 0.07f, 215, 325, w * 0.9f, c.ink)); break;
    case 6:  // w
      out.push_back(ArcLayer(m + Vec2(-0.05f, 0.03f), 0.05f, 180, 360, w * 0.9f, c.ink));
      out.push_back(ArcLayer(m + Vec2(0.05f, 0.03f), 0.05f, 180, 360, w * 0.9f, c.ink));
      break;
    case 7: openMouth(0.17f, false, true); break;
    case 8: out.push_back(EllipseLayer(m + Vec2(0, -0.01f), {0.05f, 0.055f}, c.mouth)); break;
    case 9: out.push_back(ArcLayer(m + Vec2(0.05f, 0.1f), 0.12f, 240, 320, w, c.ink)); break;
    case 10: openMouth(0.15f, true, false); break;
    case 11:
      out.push_back(ArcLayer(m + Vec2(0, 0.1f), 0.15f, 220, 320, w, c.ink));
      for (float side : {-1.0f, 1.0f}) {
        Vec2 a = m + Vec2(side * 0.07f, -0.035f);
        out.push_back(PolygonLayer({a + Vec2(-0.03f, 0.0f), a + Vec2(0.03f, 0.0f), a + Vec2(0, -0.06f)}, Color::White()));
      }
      break;
    default: openMouth(0.19f, true, true); break;
  }
}

bool HasCheeks(int size) { return size != 2 && size != 9; }

void AddCheeks(std::vector<Layer>& out, int size, const Colors& c) {
  if (!HasCheeks(size)) return;
  float s = size == 4 ? 1.45f : 1.0f;  // the chubby one
  for (float side : {-1.0f, 1.0f}) out.push_back(EllipseLayer({side * 0.56f, -0.07f}, Vec2(0.13f, 0.08f) * s, c.cheek));
}

// What sits on top of each size, behind the body (ears, horns) or in front (bow, crown).
void AddTopper(std::vector<Layer>& back, std::vector<Layer>& front, int size, const Colors& c) {
  // The picture ends 1 / 0.8 = 1.25 body radii from the centre, so whatever a topper puts beyond
  // that, outline included, is cut off. Parts in `back` start below radius 1 so that the body
  // hides their base.
  const Color leaf = Color::Hex(0x5cb85c), leafDark = Color::Hex(0x2f6b2f), gold = Color::Hex(0xffc531),
              goldDark = Color::Hex(0xa86b00), cream = Color::Hex(0xfff1d6), pink = Color::Hex(0xff8fb1);
  const float o = 0.05f;
  // Degrees run clockwise from the top of the head, unlike the layer angles: polar(35, 0.92) is
  // about (0.53, 0.75), on the right side.
  auto polar = [](float degrees, float r) {
    float a = glm::radians(90.0f - degrees);
    return r * Vec2(std::cos(a), std::sin(a));
  };
  switch (size % kFruitTypeCount) {
    case 0:  // a sprout
      back.push_back(SegmentLayer({0.0f, 0.9f}, {0.03f, 1.13f}, 0.07f, leafDark));
      Outlined(front, EllipseLayer({-0.13f, 1.13f}, {0.15f, 0.07f}, leaf, 25), o, leafDark);
      Outlined(front, EllipseLayer({0.19f, 1.15f}, {0.17f, 0.075f}, leaf, -20), o, leafDark);
      break;
    case 1:  // a curl of hair
      front.push_back(ArcLayer({0.04f, 1.0f}, 0.11f, -60, 200, 0.07f, c.outline));
      break;
    case 2:  // cat ears
      for (float side : {-1.0f, 1.0f}) {
        Vec2 tip = polar(side * 38, 1.2f), base1 = polar(side * 14, 0.85f), base2 = polar(side * 62, 0.85f);
        Outlined(back, PolygonLayer({base1, tip, base2}, c.body), o, c.outline);
        Vec2 inner = (base1 + base2) * 0.5f;
        back.push_back(PolygonLayer({glm::mix(inner, base1, 0.55f), glm::mix(inner, tip, 0.75f), glm::mix(inner, base2, 0.55f)}, pink));
      }
      break;
    case 3:  // antennae
      for (float side : {-1.0f, 1.0f}) {
        // The stalk goes behind the body and the ball in front, so the stalk's lower end is
        // covered and the ball lies over its upper end.
        back.push_back(SegmentLayer({side * 0.25f, 0.85f}, {side * 0.42f, 1.12f}, 0.05f, c.outline));
        Outlined(front, DiscLayer({side * 0.42f, 1.12f}, 0.09f, c.accent), o * 0.8f, c.outline);
      }
      break;
    case 4: {  // a bow
      Vec2 k = polar(35, 0.92f);
      Color bow = Shifted(c.body, 180, 1.1f, 1.0f);
      // Turning the hue cannot make a pale body give a strong colour, so a bow that comes out too
      // bright gets a fixed one.
      if (Luminance(bow) > 0.75f) bow = Color::Hex(0xff5c8a);
      Outlined(front, PolygonLayer({k, k + Vec2(-0.28f, 0.16f), k + Vec2(-0.26f, -0.14f)}, bow), o * 0.7f, Darker(bow, 0.5f));
      Outlined(front, PolygonLayer({k, k + Vec2(0.28f, 0.16f), k + Vec2(0.26f, -0.14f)}, bow), o * 0.7f, Darker(bow, 0.5f));
      Outlined(front, DiscLayer(k, 0.07f, Lighter(bow, 0.2f)), o * 0.7f, Darker(bow, 0.5f));
      break;
    }
    case 5:  // round ears
      for (float side : {-1.0f, 1.0f}) {
        Vec2 e = polar(side * 42, 0.93f);
        Outlined(back, DiscLayer(e, 0.27f, c.body), o, c.outline);
        back.push_back(DiscLayer(e + Vec2(-side * 0.02f, -0.02f), 0.14f, Lighter(c.body, 0.35f)));
      }
      break;
    case 6: {  // a flower
      Vec2 f = polar(-40, 0.9f);
      for (int i = 0; i < 5; ++i) {
        float a = glm::radians(90.0f + 72.0f * static_cast<float>(i));
        Outlined(front, DiscLayer(f + 0.11f * Vec2(std::cos(a), std::sin(a)), 0.085f, Color::White()), o * 0.6f,
                 Color::Hex(0xd9a0b8));
      }
      Outlined(front, DiscLayer(f, 0.07f, gold), o * 0.5f, goldDark);
      break;
    }
    case 7:  // horns
      for (float side : {-1.0f, 1.0f}) {
        Vec2 b1 = polar(side * 18, 0.88f), b2 = polar(side * 40, 0.86f), tip = polar(side * 34, 1.22f) + Vec2(side * 0.05f, 0);
        Outlined(back, PolygonLayer({b1, tip, b2}, cream), o * 0.8f, Darker(cream, 0.55f));
      }
      break;
    case 8:  // a spiky tuft
      for (int i = -1; i <= 1; ++i) {
        float a = static_cast<float>(i) * 20.0f;
        Outlined(back, PolygonLayer({polar(a - 12, 0.9f), polar(a, 1.22f), polar(a + 12, 0.9f)}, Darker(c.body, 0.2f)), o,
                 c.outline);
      }
      break;
    case 9: {  // a party hat
      Color hat = Shifted(c.body, 150, 1.2f, 1.0f);
      Vec2 b1 = polar(-30, 0.86f), b2 = polar(12, 0.93f), tip = polar(-14, 1.21f);
      Outlined(front, PolygonLayer({b1, tip, b2}, hat), o * 0.8f, Darker(hat, 0.55f));
      // The band joins points 45% of the way up both sides, so it follows the hat if its corners
      // move.
      front.push_back(SegmentLayer(glm::mix(b1, tip, 0.45f), glm::mix(b2, tip, 0.45f), 0.05f, Color::White()));
      Outlined(front, DiscLayer(tip, 0.06f, gold), o * 0.6f, goldDark);
      break;
    }
    case 10:  // long ears
      for (float side : {-1.0f, 1.0f}) {
        Vec2 e = polar(side * 20, 1.0f);
        // Ellipse angles run counter-clockwise, the opposite of polar, hence the minus sign that
        // makes each ear lean outwards.
        Outlined(back, EllipseLayer(e, {0.11f, 0.24f}, c.body, -side * 20), o, c.outline);
        back.push_back(EllipseLayer(e + Vec2(0, 0.02f), {0.05f, 0.15f}, pink, -side * 20));
      }
      break;
    case 11: {  // a crown
      // The corners must be listed in order around the crown, because PolygonDistance joins
      // neighbours and closes the shape from last to first.
      std::vector<Vec2> crown = {polar(-32, 0.86f), polar(-30, 1.2f), polar(-15, 1.02f), polar(0, 1.22f),
                                 polar(15, 1.02f),  polar(30, 1.2f),  polar(32, 0.86f)};
      Outlined(front, PolygonLayer(crown, gold), o * 0.8f, goldDark);
      front.push_back(DiscLayer(polar(0, 1.0f), 0.05f, Color::Hex(0xe8334a)));
      break;
    }
    default:  // a halo and a crown of stars
      front.push_back(EllipseLayer({0.0f, 1.11f}, {0.42f, 0.09f}, Color::Hex(0xfff3a0, 0.9f)));
      front.push_back(EllipseLayer({0.0f, 1.11f}, {0.3f, 0.045f}, Color::Clear()));
      for (float a : {-25.0f, 0.0f, 25.0f}) {
        std::vector<Vec2> star;
        Vec2 at = polar(a, a == 0 ? 1.0f : 0.93f);
        for (int i = 0; i < 10; ++i) {
          float t = glm::radians(90.0f + 36.0f * static_cast<float>(i));
          star.push_back(at + (i % 2 == 0 ? 0.13f : 0.055f) * Vec2(std::cos(t), std::sin(t)));
        }
        Outlined(front, PolygonLayer(star, gold), o * 0.6f, goldDark);
      }
      break;
  }
}

// In 3D sets the hinged limbs are the ears: sizes whose topper is a pair of ears or horns leave
// it to them.
bool LimbsTakeTheTopper(int size) { return size == 2 || size == 5 || size == 7 || size == 10; }

// 3D sets show their hinged limbs as ears in pictures.
void AddLimbEars(std::vector<Layer>& back, const Colors& c) {
  for (float side : {-1.0f, 1.0f}) {
    float a = glm::radians(90.0f - side * 35.0f);
    // Centred inside the body, the disc reaches 0.7 + 0.34 = 1.04 radii, so only its edge and
    // outline show past the body.
    Vec2 at = 0.7f * Vec2(std::cos(a), std::sin(a));
    Outlined(back, DiscLayer(at, 0.34f, Darker(c.body, 0.12f)), kOutline, c.outline);
  }
}

// Three lists because the body is painted between them: `back` before it, then `face` and `front`
// on top.
struct Design {
  Colors colors;
  int size;
  std::vector<Layer> back, face, front;
};

Design DesignOf(const PieceSetContent& set, FruitType size, Eyes eyes, bool withEyes) {
  Design d{ColorsOf(set, static_cast<int>(size)), static_cast<int>(size), {}, {}, {}};
  // The limb ears go in first, so a topper's back parts lie over them. Flat sets always keep their
  // topper.
  if (set.is3D) AddLimbEars(d.back, d.colors);
  if (!set.is3D || !LimbsTakeTheTopper(d.size)) AddTopper(d.back, d.front, d.size, d.colors);
  AddCheeks(d.face, d.size, d.colors);
  AddMouth(d.face, d.size, d.colors);
  if (withEyes) AddEyes(d.face, set.eyes, eyes, d.size, d.colors);
  // The two highlights come after the eyes and mouth, so the gloss lies over the face like a shine
  // on the surface.
  d.face.push_back(EllipseLayer({-0.42f, 0.5f}, {0.2f, 0.11f}, Color::White().WithAlpha(0.55f), 35));
  d.face.push_back(DiscLayer({-0.17f, 0.68f}, 0.045f, Color::White().WithAlpha(0.6f)));
  return d;
}

// Body-space layers painted onto pixels: body centre `c`, radius `r` pixels.
void PaintLayers(Painter& p, const std::vector<Layer>& layers, Vec2 c, float r) {
  // Pixels are converted to body space for the shape, and the answer is multiplied by r again,
  // since Painter expects distances in pixels for its one-pixel edge. The 2 extra pixels of reach
  // leave room for that edge.
  for (const Layer& l : layers)
    p.Paint(c + l.centre * r, l.reach * r + 2, [&](Vec2 px) { return l.distance((px - c) / r) * r; }, l.color);
}

// The outline is a full disc and the coloured body a smaller one on top. At r = 80 the inner
// radius is 74.8, so a rim of 5.2 pixels stays visible.
void PaintBody(Painter& p, const Design& d, Vec2 c, float r) {
  p.Disc(c, r, d.colors.outline);
  float inner = r * (1 - kOutline);
  float soft = 1.0f / r;
  p.PaintShaded(c, inner, [=](Vec2 px) { return glm::length(px - c) - inner; }, [&](Vec2 px) {
    // Two scales are in use: patterns measure q against the full radius, as the layers do, while
    // Lit gets it divided by 1 - kOutline so that its sphere ends where the colour ends.
    Vec2 q = (px - c) / r;
    return Lit(d.colors, Albedo(d.colors, d.size, q, soft), q / (1 - kOutline));
  });
}

int SideFor(float diameter) {
  // Clamped while still a float, so no diameter reaches the int conversion out of range.
  float side = std::clamp(diameter / kBodyFraction * kPixelsPerUnit, static_cast<float>(kSmallestSide),
                          static_cast<float>(kLargestSide));
  // Rounds to a multiple of 4: a diameter of 0.875 needs 175 pixels and gets 176.
  return static_cast<int>(std::lround(side / 4.0f)) * 4;
}

// The set enters only by its name, so sets with equal names share their pictures. The diameter is
// kept to four decimals: 1.25 becomes 12500.
std::string Key(const PieceSetContent& set, FruitType size, const std::string& what, float diameter) {
  return set.name + "/" + std::to_string(static_cast<int>(size)) + "/" + what + "/" + std::to_string(std::lround(diameter * 10000));
}

const char* EyesName(Eyes eyes) { return eyes == Eyes::Open ? "open" : eyes == Eyes::Blink ? "blink" : "dizzy"; }

// The ball's surface in the mesh's latitude-longitude layout.
std::vector<std::uint8_t> PaintSurface(const PieceSetContent& set, FruitType size) {
  Colors colors = ColorsOf(set, static_cast<int>(size));
  std::vector<Layer> face;
  AddCheeks(face, static_cast<int>(size), colors);
  AddMouth(face, static_cast<int>(size), colors);
  // A fixed softness in radii, a little over one texel at the equator, where a texel spans 2 pi /
  // 256, about 0.025.
  const float soft = 0.03f;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(kSurfaceWidth * kSurfaceHeight * 4);
  const float pi = std::numbers::pi_v<float>;
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kSurfaceWidth; ++x) {
      // The mesh's latitude-longitude layout: v up from the bottom pole, u round from +x.
      float u = (static_cast<float>(x) + 0.5f) / kSurfaceWidth, v = (static_cast<float>(y) + 0.5f) / kSurfaceHeight;
      // Row 0 gives theta close to pi, the bottom pole, so rows come out bottom first.
      float theta = pi * (1 - v), phi = 2 * pi * u;
      engine::Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      // Seen from the camera (which looks along +z) the front is the -z half.
      Vec2 q(n.x, n.y);
      // Only x and y of the normal choose the pattern, so the back half mirrors the front. Lit is
      // not applied here, and the eyes are left out of `face`.
      Color c = Albedo(colors, static_cast<int>(size), q, soft);
      if (n.z < 0)
        for (const Layer& l : face) {
          // The layer's own alpha goes into the blend weight and its colour is used as opaque, so
          // the surface stays fully opaque.
          float a = Coverage(l.distance(q), soft) * l.color.a;
          c = engine::Lerp(c, l.color.WithAlpha(1), a);
        }
      for (float ch : {c.r, c.g, c.b, 1.0f}) rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(ch, 0.0f, 1.0f) * 255)));
    }
  return rgba;
}

}  // namespace

std::shared_ptr<engine::Sprite> PieceSprite(ArtCache& art, const PieceSetContent& set, FruitType size, float diameter) {
  // The outer lambda works on references, but the inner one copies `set`, because the painting may
  // happen after this call has returned.
  return art.Get<engine::Sprite>(Key(set, size, "piece", diameter), [&] {
    int side = SideFor(diameter);
    std::string name = set.name + "_" + ToString(size);
    // Painted when first drawn: most sets of most runs are never shown.
    auto texture = std::make_shared<engine::Texture>(name, side, side, [set, size, side] {
      Painter p(side, side);
      Vec2 c(static_cast<float>(side) * 0.5f);
      float r = static_cast<float>(side) * kBodyFraction * 0.5f;
      Design d = DesignOf(set, size, Eyes::Open, true);
      PaintLayers(p, d.back, c, r);
      PaintBody(p, d, c, r);
      PaintLayers(p, d.face, c, r);
      PaintLayers(p, d.front, c, r);
      return p.Bytes();
    });
    // The body covers 80% of the side and must measure `diameter` world units, which gives this
    // many pixels per unit: 160 at diameter 1, but 102.4 at diameter 4, where the side is limited
    // to 512. The diameter must not be zero.
    return std::make_shared<engine::Sprite>(name, texture, static_cast<float>(side) * kBodyFraction / diameter);
  });
}

std::shared_ptr<engine::Sprite> EyesSprite(ArtCache& art, const PieceSetContent& set, FruitType size, Eyes eyes,
                                           bool patch, float diameter) {
  std::string what = std::string("eyes_") + EyesName(eyes) + (patch ? "_patch" : "");
  return art.Get<engine::Sprite>(Key(set, size, what, diameter), [&] {
    int side = SideFor(diameter);
    float centre = static_cast<float>(side) * 0.5f;
    float r = static_cast<float>(side) * kBodyFraction * 0.5f;
    // Only the strip of the eyes is kept; the pivot stays at the piece's centre.
    int y0 = std::clamp(static_cast<int>(std::floor(centre + (kEyeCentre.y - 0.34f) * r)), 0, side - 1);
    int y1 = std::clamp(static_cast<int>(std::ceil(centre + (kEyeCentre.y + 0.34f) * r)), y0 + 1, side);
    std::string name = set.name + "_" + ToString(size) + "_" + what;
    auto texture = std::make_shared<engine::Texture>(name, side, y1 - y0, [set, size, eyes, patch, side, r, y0, y1] {
      Painter p(side, side);
      Vec2 c(static_cast<float>(side) * 0.5f);
      Colors colors = ColorsOf(set, static_cast<int>(size));
      if (patch) {
        // The body exactly as painted under the eyes, so the open eyes disappear beneath it.
        float inner = r * (1 - kOutline), soft = 1.0f / r;
        // An ellipse over both eyes, cut by max to the coloured disc so that it does not paint
        // over the outline.
        Vec2 pc = c + kEyeCentre * r, radii = Vec2(0.62f, 0.3f) * r;
        p.PaintShaded(pc, radii.x, [=](Vec2 px) {
          return std::max((glm::length((px - pc) / radii) - 1.0f) * radii.y, glm::length(px - c) - inner);
        }, [&](Vec2 px) {
          // Has to stay the same calculation as in PaintBody; if only one of them changes, the
          // patch shows as a stain on the piece.
          Vec2 q = (px - c) / r;
          return Lit(colors, Albedo(colors, static_cast<int>(size), q, soft), q / (1 - kOutline));
        });
      }
      std::vector<Layer> layers;
      AddEyes(layers, set.eyes, eyes, static_cast<int>(size), colors);
      PaintLayers(p, layers, c, r);
      // The eyes are painted at their place on a full square canvas, with the same coordinates as
      // the whole piece, and only then cut to the strip.
      return p.Bytes(y0, y1);
    });
    float rows = static_cast<float>(y1 - y0);
    // The pivot's height is the body centre measured within the strip: (100 - 82) / 55, about
    // 0.33, at diameter 1. That lets this sprite be placed at the same position as the piece.
    return std::make_shared<engine::Sprite>(name, texture, engine::Rect{0, 0, static_cast<float>(side), rows},
                                            static_cast<float>(side) * kBodyFraction / diameter,
                                            Vec2(0.5f, (centre - static_cast<float>(y0)) / rows));
  });
}

std::shared_ptr<engine::Sprite> TopperSprite(ArtCache& art, const PieceSetContent& set, FruitType size, float diameter) {
  // Callers must expect null: flat sets have the topper in their picture, and for some sizes the
  // limbs stand in for it.
  if (!set.is3D || LimbsTakeTheTopper(static_cast<int>(size))) return nullptr;
  return art.Get<engine::Sprite>(Key(set, size, "topper", diameter), [&] {
    int side = SideFor(diameter);
    std::string name = set.name + "_" + ToString(size) + "_topper";
    auto texture = std::make_shared<engine::Texture>(name, side, side, [set, size, side] {
      Painter p(side, side);
      Vec2 c(static_cast<float>(side) * 0.5f);
      float r = static_cast<float>(side) * kBodyFraction * 0.5f;
      std::vector<Layer> back, front;
      AddTopper(back, front, static_cast<int>(size), ColorsOf(set, static_cast<int>(size)));
      PaintLayers(p, back, c, r);
      PaintLayers(p, front, c, r);
      return p.Bytes();
    });
    return std::make_shared<engine::Sprite>(name, texture, static_cast<float>(side) * kBodyFraction / diameter);
  });
}

std::shared_ptr<engine::Material> PieceMaterial(ArtCache& art, const PieceSetContent& set, FruitType size) {
  // The surface does not depend on the diameter, so the key uses 0 and pieces of different
  // diameters share one texture.
  auto texture = art.Get<engine::Texture>(Key(set, size, "surface", 0), [&] {
    std::string name = set.name + "_" + ToString(size) + "_surface";
    return std::make_shared<engine::Texture>(name, kSurfaceWidth, kSurfaceHeight, [set, size] { return PaintSurface(set, size); });
  });
  // Only the texture comes from the cache. The material is new on each call, so a property changed
  // on one piece does not reach the others.
  auto material = std::make_shared<engine::Material>(std::string(engine::shaders::kPiece), texture->name());
  material->SetTexture("_MainTex", texture);
  material->SetColor("_RimColor", Lighter(set.palette[static_cast<size_t>(size)], 0.5f).WithAlpha(0.18f));
  return material;
}

std::shared_ptr<engine::Material> LimbMaterial(const PieceSetContent& set, FruitType size) {
  auto material = std::make_shared<engine::Material>(std::string(engine::shaders::kPiece), set.name + "_limb");
  Color body = set.palette[static_cast<size_t>(size)];
  // The same darkening as in AddLimbEars, so the ears in the pictures match the limbs in 3D.
  material->SetColor("_Color", Darker(body, 0.12f));
  material->SetColor("_RimColor", Lighter(body, 0.5f).WithAlpha(0.18f));
  return material;
}

}  // namespace game::art

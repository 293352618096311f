/*
 * Paints the world's pictures: objects, the places behind them, small moving decorations, round
 * buttons, a fade band and a ribbon. Apart from the band, a public function picks a drawing
 * routine and passes it to LazySprite, which works out the pixel size and wraps the routine in a
 * callback for the texture. That callback makes a Painter and a Pen, and the routine draws through
 * the Pen in its own frame, back to front, so later shapes cover earlier ones. Buttons, band and
 * ribbon are kept in the given cache, while objects, places and decorations are built anew on each
 * call.
 */
#include "game/art/WorldArt.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "game/art/Painter.h"

namespace game::art {

namespace {

// Pixels per world unit for objects and decorations. An object 2 units wide becomes 220 pixels
// wide, so one step of its frame of 100 is 2.2 pixels.
constexpr float kObjectPixelsPerUnit = 110;
constexpr float kPlacePixelsPerUnit = 80;
// Objects are drawn in a frame 100 units wide (y up from the foot); places in one unit per
// tenth of a world unit.
constexpr float kObjectFrame = 100;
// Measured in frame units, so the rim grows with the picture: 2.86 pixels on an object 220 pixels
// wide.
constexpr float kRim = 1.3f;

const Color kOutline = Color::Hex(0x3b2a3a);

// Darkens the fill by half, then moves it 35 percent towards the shared outline colour. The alpha
// is set last, so a see-through shape gets an equally see-through rim.
Color Rim(Color c) { return engine::Lerp(Darker(c, 0.5f), kOutline, 0.35f).WithAlpha(c.a); }

// A painter that takes shapes in a frame of its own, scaled into pixels, and outlines them the
// way the pieces and icons of the game are outlined.
class Pen {
 public:
  // Keeps a reference to the painter, which must outlive the pen; LazySprite creates both inside
  // the same callback.
  Pen(Painter& painter, float pixelsPerUnit) : p_(painter), s_(pixelsPerUnit) {}

  // Gives access to the shading call that the pen does not wrap. The painter works in pixels, so
  // callers multiply positions and lengths by scale() themselves, as PaintBall and
  // PaintConstruction do.
  Painter& painter() { return p_; }
  // Pixels per unit of the frame.
  float scale() const { return s_; }

  // These wrappers multiply positions, radii and stroke widths into pixels, while angles pass
  // through in degrees. At a scale of 2.2 a disc of radius 10 is drawn with 22 pixels.
  void Disc(Vec2 c, float r, Color col) { p_.Disc(c * s_, r * s_, col); }
  void Ellipse(Vec2 c, Vec2 r, Color col, float degrees = 0) { p_.Ellipse(c * s_, r * s_, col, degrees); }
  void Box(Vec2 a, Vec2 b, float radius, Color col) { p_.RoundedRect(a * s_, b * s_, radius * s_, col); }
  void Line(Vec2 a, Vec2 b, float width, Color col) { p_.Line(a * s_, b * s_, width * s_, col); }
  void Arc(Vec2 c, float r, float from, float to, float width, Color col) { p_.Arc(c * s_, r * s_, from, to, width * s_, col); }
  void Ring(Vec2 c, float r, float width, Color col) { p_.Ring(c * s_, r * s_, width * s_, col); }
  void Star(Vec2 c, float outer, float inner, float degrees, Color col) { p_.Star(c * s_, outer * s_, inner * s_, degrees, col); }
  void Poly(std::vector<Vec2> points, Color col) {
    // The points came by value, so scaling them in place leaves the caller's list as it was.
    for (Vec2& v : points) v *= s_;
    p_.Polygon(points, col);
  }

  // The same shapes with the dark rim around them.
  void OBox(Vec2 a, Vec2 b, float radius, Color col) {
    // The corner radius grows along with the box, which keeps the rim equally thick round the
    // corners. The rim shape lies under the whole fill, so it also shows through a translucent
    // one.
    Box(a - Vec2(kRim), b + Vec2(kRim), radius + kRim, Rim(col));
    Box(a, b, radius, col);
  }
  void ODisc(Vec2 c, float r, Color col) {
    Disc(c, r + kRim, Rim(col));
    Disc(c, r, col);
  }
  void OEllipse(Vec2 c, Vec2 r, Color col, float degrees = 0) {
    Ellipse(c, r + Vec2(kRim), Rim(col), degrees);
    Ellipse(c, r, col, degrees);
  }
  void OLine(Vec2 a, Vec2 b, float width, Color col) {
    // Twice kRim, because the rim shows on both sides of the stroke.
    Line(a, b, width + 2 * kRim, Rim(col));
    Line(a, b, width, col);
  }
  // A polygon has no radius to enlarge, so its rim is painted from the distance to its edge, moved
  // outwards by the rim's width. The list must hold at least one point, or the bounds keep their
  // extreme starting values.
  void OPoly(const std::vector<Vec2>& points, Color col) {
    std::vector<Vec2> scaled = points;
    Vec2 lo(1e9f), hi(-1e9f);
    for (Vec2& v : scaled) {
      v *= s_;
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    float rim = kRim * s_;
    // The first two arguments describe a circle round the shape: the middle of its bounds, and
    // half their diagonal plus the rim and 2 spare pixels.
    p_.Paint((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + rim + 2,
             [&scaled, rim](Vec2 q) { return PolygonDistance(scaled, q) - rim; }, Rim(col));
    p_.Polygon(scaled, col);
  }
  // A soft light on the upper left of a rounded thing.
  void Shine(Vec2 c, Vec2 r, float degrees = 30) { Ellipse(c, r, Color::White().WithAlpha(0.45f), degrees); }

 private:
  Painter& p_;
  float s_;
};

// ---- Garden -------------------------------------------------------------------------------

void PaintFlowerBed(Pen& p) {
  // The flowers come first and the planter after them, so the box, which reaches up to 17, hides
  // the feet of the stems that start at 14.
  Color wood = Color::Hex(0xb9773d), soil = Color::Hex(0x6b4226), stem = Color::Hex(0x3f9d3a);
  const std::array<Color, 5> petals = {Color::Hex(0xff6b8b), Color::Hex(0xffd43b), Color::Hex(0xb07cff),
                                       Color::Hex(0xff8c42), Color::Hex(0xff6b8b)};
  for (int i = 0; i < 5; ++i) {
    // Spaces the five stems 18 apart from 14 to 86 and raises the second and fourth by 8, so the
    // heads alternate between heights 30 and 38.
    float x = 14 + 18 * static_cast<float>(i), top = 30 + (i % 2 ? 8.0f : 0.0f);
    p.OLine({x, 14}, {x, top}, 2.2f, stem);
    p.OEllipse({x + 4, top - 7}, {4, 2}, stem, 30);
    for (int k = 0; k < 5; ++k) {
      // Five petals make a full turn in steps of 72 degrees, converted to radians because cos and
      // sin expect them.
      float a = static_cast<float>(k) * 72 * std::numbers::pi_v<float> / 180;
      p.ODisc({x + 4.5f * std::cos(a), top + 4.5f * std::sin(a)}, 3.6f, petals[static_cast<size_t>(i)]);
    }
    p.Disc({x, top}, 2.6f, Color::Hex(0xfff3b0));
  }
  p.OBox({3, 1.5f}, {97, 17}, 3, wood);
  p.Box({5, 13}, {95, 16}, 1.5f, soil);
  for (float x : {30.0f, 50.0f, 70.0f}) p.Line({x, 3}, {x, 12}, 0.8f, Darker(wood, 0.25f));
  p.Box({5, 9}, {95, 10.5f}, 0.7f, Lighter(wood, 0.25f));
}

// Painted from the back forwards: the iron legs and back posts, the two slats of the backrest over
// the posts, then the seat over its rail. The last two thin boxes are highlights placed just
// inside the upper edges of the top slats, so they must move when the slats do.
void PaintBench(Pen& p) {
  Color wood = Color::Hex(0xd08a48), iron = Color::Hex(0x3d4a5c);
  for (float x : {14.0f, 86.0f}) {
    p.OLine({x, 2}, {x, 24}, 4, iron);
    p.OLine({x - 2, 24}, {x - 6, 50}, 3.5f, iron);
  }
  for (float y : {38.0f, 47.0f}) p.OBox({8, y - 3.2f}, {92, y + 3.2f}, 2, wood);
  p.OLine({10, 24}, {90, 24}, 3, iron);
  for (float y : {19.0f, 26.0f}) p.OBox({4, y}, {96, y + 4.5f}, 2, wood);
  p.Box({6, 29.5f}, {94, 30.3f}, 0.4f, Lighter(wood, 0.4f));
  p.Box({10, 48.5f}, {90, 49.3f}, 0.4f, Lighter(wood, 0.4f));
}

// The frame fixes the width at 100 but not the height, so this tall object uses heights up to
// about 270, which its entry in Aspect has to allow for.
void PaintBirdhouse(Pen& p) {
  Color pole = Color::Hex(0x8a5a34), house = Color::Hex(0x7bc6e8), roof = Color::Hex(0xe05a4e);
  p.OBox({45, 0}, {55, 175}, 2, pole);
  p.OBox({20, 170}, {80, 225}, 4, house);
  p.OPoly({{12, 222}, {50, 258}, {88, 222}}, roof);
  p.Poly({{22, 226}, {50, 251}, {56, 246}, {30, 224}}, Lighter(roof, 0.3f));
  p.ODisc({50, 202}, 9, Color::Hex(0x2b1d2a));
  p.OLine({50, 182}, {50, 182}, 4, pole);
  p.OLine({38, 182}, {62, 182}, 2.5f, pole);
  p.Shine({30, 214}, {6, 3});
  // A little bird on the roof's ridge.
  Color bird = Color::Hex(0xffc83a);
  p.OEllipse({60, 260}, {9, 7}, bird);
  p.ODisc({67, 267}, 5.5f, bird);
  p.Poly({{72, 268}, {79, 266}, {72, 264}}, Color::Hex(0xff8c42));
  p.Disc({68.5f, 268.5f}, 1.3f, kOutline);
}

void PaintFountain(Pen& p) {
  Color stone = Color::Hex(0xb8c4d0), water = Color::Hex(0x5ec8f2), dark = Color::Hex(0x8a9aab);
  // The two sides mirror each other as quarter circles. On the right the large jet is centred on x
  // = 60 and falls from height 84 to x = 86 at height 58; on the left it uses 90 to 180 degrees
  // and ends at x = 14.
  for (float side : {-1.0f, 1.0f}) {
    p.Arc({50 + side * 10, 58}, 26, side > 0 ? 0.0f : 90.0f, side > 0 ? 90.0f : 180.0f, 3.5f, Lighter(water, 0.2f));
    p.Arc({50 + side * 6, 78}, 12, side > 0 ? 0.0f : 90.0f, side > 0 ? 90.0f : 180.0f, 3, Lighter(water, 0.3f));
  }
  p.OBox({2, 2}, {98, 30}, 6, stone);
  p.Box({8, 24}, {92, 29}, 2.5f, water);
  p.Box({4, 10}, {96, 13}, 1.5f, dark);
  p.OBox({42, 28}, {58, 60}, 3, stone);
  p.OEllipse({50, 62}, {24, 6}, stone);
  p.Ellipse({50, 64}, {20, 3}, water);
  p.OBox({46, 64}, {54, 82}, 2, stone);
  p.ODisc({50, 85}, 4.5f, water);
  p.Shine({14, 22}, {7, 3}, 0);
}

void PaintAppleTree(Pen& p) {
  Color trunk = Color::Hex(0x8a5a34), leaf = Color::Hex(0x58b368), leafDark = Color::Hex(0x3f8f4f);
  p.OPoly({{42, 0}, {58, 0}, {55, 50}, {64, 66}, {58, 68}, {50, 56}, {42, 70}, {37, 66}, {45, 50}}, trunk);
  const std::array<std::array<float, 3>, 7> blobs = {{{30, 78, 22}, {70, 78, 22}, {50, 92, 26}, {22, 96, 16},
                                                      {78, 96, 16}, {38, 108, 18}, {62, 108, 18}}};
  // Three full passes over the same circles make one crown: first the rims, then the dark leaves,
  // then the light ones. Finishing one circle before starting the next would leave outlines
  // running through the foliage. The light circles are 0.85 of the size and shifted up and left,
  // which leaves the dark green showing at the lower right.
  for (const auto& b : blobs) p.Disc({b[0], b[1]}, b[2] + kRim, Rim(leafDark));
  for (const auto& b : blobs) p.Disc({b[0], b[1] - 1.5f}, b[2], leafDark);
  for (const auto& b : blobs) p.Disc({b[0] - 1.5f, b[1] + 1}, b[2] * 0.85f, leaf);
  p.Shine({36, 110}, {10, 5});
  const std::array<Vec2, 7> apples = {{{26, 80}, {48, 90}, {70, 84}, {60, 104}, {36, 100}, {80, 98}, {54, 72}}};
  for (Vec2 a : apples) {
    p.ODisc(a, 4.6f, Color::Hex(0xe5383b));
    p.Disc(a + Vec2(-1.4f, 1.4f), 1.4f, Color::White().WithAlpha(0.7f));
  }
}

// ---- Kitchen ------------------------------------------------------------------------------

void PaintLamp(Pen& p) {
  Color shade = Color::Hex(0x2ec4b6), cord = Color::Hex(0x4a3b3a);
  p.Line({50, 40}, {50, 160}, 2, cord);
  p.Disc({50, 12}, 20, Color::Hex(0xfff3b0, 0.35f));
  // The bulb spans 5 to 23 and the shade painted next starts at 16, so just the lower part of the
  // bulb hangs out below it.
  p.ODisc({50, 14}, 9, Color::Hex(0xfff3b0));
  p.OPoly({{10, 16}, {90, 16}, {64, 44}, {36, 44}}, shade);
  p.Box({12, 16}, {88, 20}, 1.5f, Darker(shade, 0.2f));
  p.OBox({44, 42}, {56, 50}, 2, Color::Hex(0xd4a017));
  p.Poly({{30, 20}, {40, 40}, {46, 40}, {38, 20}}, Color::White().WithAlpha(0.35f));
}

void PaintShelf(Pen& p) {
  Color wood = Color::Hex(0xb9773d), glass = Color::Hex(0xcdeffd, 0.9f);
  p.OBox({4, 2}, {96, 8}, 2, wood);
  for (float x : {14.0f, 86.0f}) p.OPoly({{x - 3, 2}, {x + 3, 2}, {x + 1, -6}, {x - 1, -6}}, Darker(wood, 0.2f));
  // Jars of jam and sugar, a pot of herbs and a cookbook.
  const std::array<std::pair<float, Color>, 3> jars = {{{14, Color::Hex(0xe5383b)}, {30, Color::Hex(0xffb703)},
                                                        {46, Color::Hex(0xf4f1de)}}};
  // Jar by jar: the glass, the contents inset by 1.5 units so that glass shows round them, the
  // lid, and a light streak over both glass and contents.
  for (const auto& [x, fill] : jars) {
    p.OBox({x - 7, 8}, {x + 7, 30}, 4, glass);
    p.Box({x - 5.5f, 9.5f}, {x + 5.5f, 24}, 3, fill);
    p.OBox({x - 6, 30}, {x + 6, 35}, 1.5f, Color::Hex(0xe07a5f));
    p.Line({x - 3, 14}, {x - 3, 26}, 1.5f, Color::White().WithAlpha(0.6f));
  }
  p.OPoly({{58, 8}, {72, 8}, {75, 24}, {55, 24}}, Color::Hex(0xe07a5f));
  // Here the angle is measured from upright, hence sin for x and cos for y. A leaf at 50 degrees
  // is centred near (72.7, 35.1), and turning it by the negative angle makes it fan outwards from
  // the pot.
  for (float a : {-40.0f, -10.0f, 20.0f, 50.0f}) {
    float r = a * std::numbers::pi_v<float> / 180;
    p.OEllipse({65 + 10 * std::sin(r), 30 + 8 * std::cos(r)}, {3, 7}, Color::Hex(0x58b368), -a);
  }
  p.OBox({80, 8}, {92, 40}, 1.5f, Color::Hex(0x4361ee));
  p.Box({82, 30}, {90, 34}, 0.5f, Color::Hex(0xffd43b));
}

void PaintStove(Pen& p) {
  Color body = Color::Hex(0xf4efe6), top = Color::Hex(0x3d4a5c), pot = Color::Hex(0xe63946);
  p.OBox({6, 0}, {94, 80}, 5, body);
  p.OBox({4, 78}, {96, 86}, 2, top);
  p.OBox({16, 10}, {84, 56}, 4, Color::Hex(0x4a4e69));
  p.Box({22, 16}, {78, 50}, 3, Color::Hex(0xffb347, 0.85f));
  p.Box({26, 42}, {50, 46}, 1.5f, Color::White().WithAlpha(0.45f));
  p.OBox({18, 60}, {82, 64}, 2, Color::Hex(0xb0b8c0));
  for (float x : {20.0f, 40.0f, 60.0f, 80.0f}) p.ODisc({x, 71}, 3.4f, top);
  // A pot on the hob, its lid and handles.
  p.OBox({26, 86}, {74, 116}, 6, pot);
  p.OBox({22, 114}, {78, 120}, 3, Darker(pot, 0.15f));
  p.OBox({46, 120}, {54, 125}, 2, Color::Hex(0x3d4a5c));
  // Both handles run 8 units inwards to meet the pot, whose sides are at 26 and 74: the left goes
  // from 18 to 26, the right from 82 to 74.
  for (float x : {18.0f, 82.0f}) p.OLine({x, 104}, {x + (x < 50 ? 8.0f : -8.0f), 104}, 3, Darker(pot, 0.3f));
  p.Shine({34, 108}, {6, 3}, 0);
}

void PaintFridge(Pen& p) {
  Color body = Color::Hex(0xa8e6cf), handle = Color::Hex(0x6c757d);
  p.OBox({6, 4}, {94, 188}, 10, body);
  // Divides the doors at height 128; the upper handle starts above it at 140 and the lower one
  // ends below it at 114.
  p.Line({8, 128}, {92, 128}, 2, Rim(body));
  p.OBox({78, 140}, {84, 172}, 3, handle);
  p.OBox({78, 60}, {84, 114}, 3, handle);
  p.OBox({10, 0}, {20, 6}, 2, handle);
  p.OBox({80, 0}, {90, 6}, 2, handle);
  p.Box({14, 16}, {22, 120}, 3, Color::White().WithAlpha(0.35f));
  // Magnets and a note.
  p.ODisc({32, 158}, 5, Color::Hex(0xff6b6b));
  p.OBox({44, 90}, {66, 114}, 1.5f, Color::Hex(0xfff3b0));
  for (float y : {98.0f, 104.0f, 110.0f}) p.Line({48, y}, {62, y}, 1, Color::Hex(0x9aa5b1));
  p.Star({55, 118}, 5, 2.2f, 0, Color::Hex(0xffd43b));
}

void PaintTable(Pen& p) {
  Color wood = Color::Hex(0xb9773d), cloth = Color::Hex(0xf25c54);
  for (float x : {10.0f, 90.0f}) p.OBox({x - 3, 0}, {x + 3, 34}, 1.5f, Darker(wood, 0.1f));
  p.OPoly({{2, 34}, {98, 34}, {94, 44}, {6, 44}}, cloth);
  for (float x = 10; x < 95; x += 14) p.Box({x, 35}, {x + 7, 43}, 1, Color::White().WithAlpha(0.8f));
  // The board comes after the cloth and starts at the cloth's upper edge, 44, so its rim covers
  // the join. The bowl and vase then stand on its top at 48.
  p.OBox({2, 44}, {98, 48}, 2, wood);
  // A bowl of fruit and a vase of flowers.
  p.OPoly({{26, 48}, {54, 48}, {60, 58}, {20, 58}}, Color::Hex(0x90e0ef));
  p.ODisc({30, 61}, 5.5f, Color::Hex(0xff922b));
  p.ODisc({42, 63}, 6, Color::Hex(0xe5383b));
  p.ODisc({50, 60}, 5, Color::Hex(0x94d82d));
  p.OBox({70, 48}, {80, 62}, 4, Color::Hex(0x4361ee));
  for (float dx : {-4.0f, 0.0f, 4.0f}) p.OLine({75, 62}, {75 + dx * 1.5f, 70}, 1.2f, Color::Hex(0x3f9d3a));
  for (float dx : {-6.0f, 0.0f, 6.0f}) p.ODisc({75 + dx, 71 + (dx == 0 ? 2.0f : 0.0f)}, 3, Color::Hex(0xffd43b));
}

// ---- Toy shop -----------------------------------------------------------------------------

void PaintBlocks(Pen& p) {
  // Positions are lower left corners of blocks 42 wide. The third starts at height 44, leaving
  // room for the rims between it and the two blocks it rests on.
  const std::array<std::pair<Vec2, Color>, 3> blocks = {
      {{{6, 0}, Color::Hex(0xff595e)}, {{50, 0}, Color::Hex(0x1982c4)}, {{28, 44}, Color::Hex(0x8ac926)}}};
  for (const auto& [at, colour] : blocks) {
    p.OBox(at, at + Vec2(42), 4, colour);
    p.OBox(at + Vec2(7), at + Vec2(35), 3, Lighter(colour, 0.35f));
  }
  // A, B and C, painted as strokes.
  Color ink = Color::White();
  // The letters have fixed coordinates and do not follow the block list, so moving a block means
  // moving its strokes too. The C is an arc from 50 to 310 degrees, leaving its gap of 100 degrees
  // on the right.
  p.Line({19, 12}, {27, 32}, 3.2f, ink);
  p.Line({27, 32}, {35, 12}, 3.2f, ink);
  p.Line({22, 19}, {32, 19}, 3, ink);
  p.Line({64, 12}, {64, 32}, 3.2f, ink);
  p.Arc({65, 27}, 5, -90, 90, 3, ink);
  p.Arc({65, 17}, 5, -90, 90, 3, ink);
  p.Arc({49, 66}, 9, 50, 310, 3.2f, ink);
}

void PaintBall(Pen& p) {
  Vec2 c(50, 50);
  // Provides the dark rim; the segments painted next have the same radius of 48 and cover the
  // yellow completely.
  p.ODisc(c, 48, Color::Hex(0xffd43b));
  // Six segments round the middle in three colours.
  const std::array<Color, 3> bands = {Color::Hex(0xff595e), Color::Hex(0xffd43b), Color::Hex(0x1982c4)};
  float s = p.scale();
  p.painter().PaintShaded(c * s, 48 * s, [&](Vec2 q) { return glm::length(q - c * s) - 48 * s; }, [&](Vec2 q) {
    // atan2 gives -pi to pi, so adding pi makes the angle run from 0 to a full turn, and each
    // third of pi is one segment. A point straight above the centre lies at 1.5 pi, which is 4.5
    // segments, so band 4 and colour 1. The exact end of the turn gives band 6, which the
    // remainder by 3 brings back to colour 0, so the index stays inside the array.
    float a = std::atan2(q.y - c.y * s, q.x - c.x * s) + std::numbers::pi_v<float>;
    int band = static_cast<int>(std::floor(a / (std::numbers::pi_v<float> / 3)));
    return bands[static_cast<size_t>(band % 3)];
  });
  p.ODisc(c, 12, Color::White());
  p.Shine({34, 70}, {12, 6});
}

void PaintTeddyBear(Pen& p) {
  Color fur = Color::Hex(0xc68b59), light = Color::Hex(0xf1d3b3);
  // The order sets the depth: feet, body, belly and arms, then the ears, which the head painted
  // after them partly covers. The bow comes last because it lies over both the chin and the chest,
  // and its knot hides the point where the two triangles meet.
  for (float x : {28.0f, 72.0f}) p.OEllipse({x, 12}, {16, 11}, fur);
  for (float x : {28.0f, 72.0f}) p.Disc({x, 12}, 7, light);
  p.OEllipse({50, 38}, {30, 30}, fur);
  p.Ellipse({50, 34}, {18, 18}, light);
  for (float side : {-1.0f, 1.0f}) p.OEllipse({50 + side * 30, 46}, {9, 16}, fur, side * 25);
  for (float x : {30.0f, 70.0f}) p.ODisc({x, 98}, 10, fur);
  for (float x : {30.0f, 70.0f}) p.Disc({x, 98}, 5, light);
  p.ODisc({50, 80}, 26, fur);
  p.OEllipse({50, 72}, {11, 8}, light);
  p.Ellipse({50, 76}, {4, 3}, kOutline);
  p.Arc({50, 71}, 4, 200, 340, 1.4f, kOutline);
  for (float x : {40.0f, 60.0f}) {
    p.Disc({x, 86}, 3.2f, kOutline);
    p.Disc({x + 1, 87}, 1, Color::White());
  }
  // A bow tie.
  Color bow = Color::Hex(0xe63946);
  p.OPoly({{50, 56}, {38, 62}, {38, 50}}, bow);
  p.OPoly({{50, 56}, {62, 62}, {62, 50}}, bow);
  p.ODisc({50, 56}, 3.5f, bow);
}

void PaintRockingHorse(Pen& p) {
  Color body = Color::Hex(0xf4f1de), mane = Color::Hex(0xe76f51), rocker = Color::Hex(0xb9773d), saddle = Color::Hex(0x2a9d8f);
  // The pen has no outlined arc, so the rim is a wider arc drawn first. Both cover 76 degrees
  // centred on 270, the lowest point of the circle, where the rocker touches height 0.
  p.Arc({50, 62}, 62, 232, 308, 6, Rim(rocker));
  p.Arc({50, 62}, 62, 232, 308, 3.5f, rocker);
  for (float x : {28.0f, 72.0f}) p.OLine({x, 14}, {x + (x < 50 ? 4.0f : -4.0f), 40}, 5, body);
  p.OEllipse({50, 46}, {30, 13}, body);
  p.OLine({72, 50}, {80, 70}, 10, body);
  p.OEllipse({86, 72}, {12, 8}, body, -20);
  p.OEllipse({72, 62}, {4, 12}, mane, -25);
  p.OPoly({{78, 76}, {80, 86}, {84, 78}}, body);
  p.Disc({86, 75}, 1.8f, kOutline);
  p.OLine({20, 50}, {8, 34}, 5, mane);
  p.OBox({38, 52}, {60, 60}, 3, saddle);
  p.Line({49, 46}, {49, 52}, 1.5f, Darker(saddle, 0.3f));
  for (float x : {30.0f, 50.0f, 70.0f}) p.Disc({x, 42}, 2.2f, Color::Hex(0x9ad1d4));
}

void PaintToyTrain(Pen& p) {
  Color engineBody = Color::Hex(0xe63946), cab = Color::Hex(0x1d3557), wagon = Color::Hex(0xffb703), wagon2 = Color::Hex(0x2a9d8f);
  p.OBox({60, 8}, {98, 26}, 3, engineBody);
  p.OBox({78, 24}, {97, 38}, 2, cab);
  p.Box({82, 28}, {93, 35}, 1.5f, Color::Hex(0xa8dadc));
  p.OBox({62, 24}, {70, 34}, 1.5f, cab);
  p.OBox({60, 32}, {72, 36}, 1.5f, cab);
  p.OBox({2, 8}, {28, 24}, 2, wagon2);
  p.OBox({32, 8}, {56, 24}, 2, wagon);
  p.OBox({34, 22}, {54, 28}, 1.5f, Color::Hex(0x8ac926));
  // The couplings bridge the gaps of 4 units between the carriages. The wheels follow last so that
  // they lie over the lower edges of the bodies, two to a carriage.
  p.Line({28, 12}, {32, 12}, 2, kOutline);
  p.Line({56, 12}, {60, 12}, 2, kOutline);
  for (float x : {8.0f, 22.0f, 38.0f, 50.0f, 68.0f, 88.0f}) {
    p.ODisc({x, 6}, 5, Color::Hex(0x343a40));
    p.Disc({x, 6}, 1.6f, Color::Hex(0xced4da));
  }
}

// ---- Beach --------------------------------------------------------------------------------

void PaintSandcastle(Pen& p) {
  Color sand = Color::Hex(0xe9c46a), dark = Color::Hex(0xc9a04a);
  auto tower = [&](float x0, float x1, float top) {
    p.OBox({x0, 0}, {x1, top}, 2, sand);
    // The top is divided into five equal parts and the first, third and fifth are raised as
    // battlements. For the middle tower, 34 to 66, a part is 6.4 wide, so they start at 34, 46.8
    // and 59.6. They begin one unit below the top so that no gap opens between them and the wall.
    float w = (x1 - x0) / 5;
    for (int k = 0; k < 5; k += 2) p.OBox({x0 + w * static_cast<float>(k), top - 1}, {x0 + w * static_cast<float>(k + 1), top + 6}, 1, sand);
  };
  tower(4, 30, 46);
  tower(70, 96, 46);
  tower(34, 66, 64);
  // The front wall comes after the towers and hides their lower inner parts. The gate's radius of
  // 7 is half its width of 14, which gives it a round arch.
  p.OBox({24, 0}, {76, 36}, 2, sand);
  p.OBox({43, 0}, {57, 18}, 7, Color::Hex(0x8d6e46));
  p.OLine({50, 70}, {50, 82}, 1.2f, Color::Hex(0x6c757d));
  p.OPoly({{50, 82}, {62, 78}, {50, 74}}, Color::Hex(0xe63946));
  for (float x : {14.0f, 84.0f}) p.ODisc({x, 30}, 3, dark);
  p.ODisc({50, 48}, 3.5f, dark);
  for (float x : {8.0f, 92.0f}) p.Poly({{x - 5, 0}, {x + 5, 0}, {x, 4}}, dark);
}

void PaintParasol(Pen& p) {
  Color pole = Color::Hex(0xf4f1de);
  p.OLine({52, 0}, {50, 86}, 3, pole);
  // Stripes of red and white on a dome.
  std::vector<Vec2> dome;
  for (int i = 0; i <= 24; ++i) {
    float a = std::numbers::pi_v<float> * static_cast<float>(i) / 24;
    // Minus the cosine makes the outline run from left to right: from (2, 78) over the top at (50,
    // 104) to (98, 78). Closing the polygon then draws the straight lower edge.
    dome.push_back({50 - 48 * std::cos(a), 78 + 26 * std::sin(a)});
  }
  p.OPoly(dome, Color::White());
  // Red wedges go over the white dome at parts 0, 2 and 4 of six, leaving the others white. They
  // fan out from the middle of the lower edge and follow the dome's own curve, so a change to the
  // dome's size has to be made here as well.
  for (int k = 0; k < 6; k += 2) {
    float a0 = std::numbers::pi_v<float> * static_cast<float>(k) / 6, a1 = std::numbers::pi_v<float> * static_cast<float>(k + 1) / 6;
    std::vector<Vec2> wedge = {{50, 78}};
    for (int i = 0; i <= 6; ++i) {
      float a = a0 + (a1 - a0) * static_cast<float>(i) / 6;
      wedge.push_back({50 - 48 * std::cos(a), 78 + 26 * std::sin(a)});
    }
    p.Poly(wedge, Color::Hex(0xe63946));
  }
  // An offset of 0.26 radians is close to half a stripe, so a knob hangs under the middle of its
  // stripe and takes that stripe's colour; the first one is at x = 3.6.
  for (int k = 0; k < 6; ++k) p.ODisc({50 - 48 * std::cos(std::numbers::pi_v<float> * static_cast<float>(k) / 6 + 0.26f), 76}, 3, k % 2 ? Color::White() : Color::Hex(0xe63946));
  p.ODisc({50, 105}, 3, Color::Hex(0xffd43b));
}

void PaintDeckChair(Pen& p) {
  Color wood = Color::Hex(0xb9773d), fabric = Color::Hex(0x48cae4);
  p.OLine({10, 0}, {74, 70}, 4, wood);
  p.OLine({30, 0}, {90, 40}, 4, wood);
  p.OLine({76, 0}, {56, 40}, 4, wood);
  p.OPoly({{16, 10}, {30, 8}, {84, 66}, {72, 70}}, fabric);
  for (float t : {0.25f, 0.5f, 0.75f}) {
    // Finds matching points on the two long edges of the fabric, so the stripes cross it from side
    // to side. At t = 0.5 the stripe runs from (44, 40) to (57, 37). The corner values repeat
    // those of the polygon above and must change with them.
    Vec2 a = glm::mix(Vec2(16, 10), Vec2(72, 70), t), b = glm::mix(Vec2(30, 8), Vec2(84, 66), t);
    p.Line(a, b, 4, Color::White());
  }
  // A towel and a pair of sunglasses.
  p.OBox({58, 38}, {94, 44}, 2, Color::Hex(0xffd166));
  p.ODisc({70, 48}, 3.5f, Color::Hex(0x212529));
  p.ODisc({80, 48}, 3.5f, Color::Hex(0x212529));
}

void PaintPalmTree(Pen& p) {
  Color trunk = Color::Hex(0xa47148), leaf = Color::Hex(0x40916c);
  std::vector<Vec2> bark;
  for (int i = 0; i <= 10; ++i) {
    float t = static_cast<float>(i) / 10;
    // Traces the trunk as eleven points that bend to the right while rising evenly, from (42, 0)
    // to about (58.6, 120).
    bark.push_back({42 + 16 * t * t + 4 * std::sin(t * 3), 120 * t});
  }
  // Stops one short because a segment needs the next point as well. The width tapers from 10 at
  // the foot to 7.3 for the tenth segment.
  for (size_t i = 0; i + 1 < bark.size(); ++i) p.OLine(bark[i], bark[i + 1], 10 - 3 * static_cast<float>(i) / 10, trunk);
  for (size_t i = 1; i + 1 < bark.size(); ++i) p.Arc(bark[i] + Vec2(0, 4), 5, 200, 340, 1.2f, Darker(trunk, 0.3f));
  Vec2 top = bark.back();
  for (float a : {150.0f, 120.0f, 90.0f, 60.0f, 30.0f, 190.0f, -10.0f}) {
    float r = a * std::numbers::pi_v<float> / 180;
    Vec2 dir(std::cos(r), std::sin(r));
    // Lowering the tip by 14 and raising the middle by 4 makes the leaf droop. At 30 degrees the
    // middle lies 16 above the top of the trunk and the tip just 8.
    Vec2 tip = top + dir * 44.0f + Vec2(0, -14);
    Vec2 mid = top + dir * 24.0f + Vec2(0, 4);
    // The direction turned by a quarter, used to give the leaf its breadth: 7 on one side of the
    // middle and 3 on the other, so it looks curved.
    Vec2 side(-dir.y, dir.x);
    p.OPoly({top, mid + side * 7.0f, tip, mid - side * 3.0f}, leaf);
    p.Line(top, tip, 1, Darker(leaf, 0.3f));
  }
  // The middle nut hangs 3 lower and is painted last, so it lies in front of the other two.
  for (float dx : {-4.0f, 3.0f, 0.0f}) p.ODisc(top + Vec2(dx, -5 - (dx == 0 ? 3.0f : 0.0f)), 4.2f, Color::Hex(0x6f4518));
}

void PaintSailboat(Pen& p) {
  Color hull = Color::Hex(0xe63946), sail = Color::Hex(0xfdfcdc), mast = Color::Hex(0x6f4518);
  p.OLine({50, 18}, {50, 96}, 3, mast);
  p.OPoly({{53, 28}, {53, 94}, {92, 30}}, sail);
  p.OPoly({{47, 34}, {47, 84}, {16, 34}}, Color::Hex(0x90e0ef));
  p.Line({53, 50}, {78, 50}, 1.5f, Color::Hex(0xe0dcb8));
  p.OPoly({{50, 96}, {64, 92}, {50, 88}}, Color::Hex(0xffd43b));
  // The hull covers the foot of the mast, which starts at 18, below the hull's upper edge at 26.
  // The translucent water comes last and reaches up to 8, just over the keel at 6, so the boat
  // sits in it.
  p.OPoly({{4, 26}, {96, 26}, {82, 6}, {18, 6}}, hull);
  p.Box({10, 20}, {90, 23}, 1, Color::White());
  for (float x : {34.0f, 50.0f, 66.0f}) p.ODisc({x, 14}, 2.6f, Color::Hex(0xa8dadc));
  p.Ellipse({50, 4}, {48, 4}, Color::Hex(0x5ec8f2, 0.8f));
}

// ---- Campsite -----------------------------------------------------------------------------

void PaintLantern(Pen& p) {
  Color metal = Color::Hex(0x2d6a4f), glow = Color::Hex(0xffd166);
  // Two translucent discs overlap, so the glow is stronger within 30 units of the middle and
  // weaker out to 46. They come first, and the glass painted later is slightly see-through as
  // well.
  p.Disc({50, 60}, 46, glow.WithAlpha(0.22f));
  p.Disc({50, 60}, 30, glow.WithAlpha(0.25f));
  p.Arc({50, 132}, 16, 0, 180, 3, Rim(metal));
  p.OBox({22, 0}, {78, 14}, 4, metal);
  p.OBox({28, 14}, {72, 100}, 8, Color::Hex(0xfff3b0, 0.85f));
  p.Poly({{50, 30}, {60, 52}, {50, 76}, {40, 52}}, Color::Hex(0xff9f1c));
  p.Poly({{50, 38}, {55, 52}, {50, 66}, {45, 52}}, Color::Hex(0xfff3b0));
  for (float x : {28.0f, 72.0f}) p.OLine({x, 14}, {x, 100}, 2.5f, metal);
  p.OPoly({{18, 100}, {82, 100}, {64, 124}, {36, 124}}, metal);
  p.OBox({44, 124}, {56, 132}, 2, metal);
}

void PaintCampfire(Pen& p) {
  Color log = Color::Hex(0x8a5a34), stone = Color::Hex(0x9aa5b1);
  p.Disc({50, 30}, 46, Color::Hex(0xffb703, 0.18f));
  for (float x : {6.0f, 20.0f, 34.0f, 50.0f, 66.0f, 80.0f, 94.0f}) p.OEllipse({x, 6}, {8, 6}, stone);
  p.OLine({14, 12}, {86, 26}, 9, log);
  p.OLine({14, 26}, {86, 12}, 9, log);
  p.ODisc({86, 26}, 4, Color::Hex(0xd4a373));
  p.ODisc({14, 26}, 4, Color::Hex(0xd4a373));
  // Three flames inside one another share a base at height 24 and end at 78, 62 and 46, going from
  // orange to pale. They have no dark rim, unlike the logs and stones, and cover the place where
  // the logs cross.
  p.Poly({{24, 24}, {34, 56}, {42, 40}, {50, 78}, {58, 42}, {66, 58}, {76, 24}}, Color::Hex(0xe85d04));
  p.Poly({{34, 24}, {42, 48}, {50, 62}, {58, 48}, {66, 24}}, Color::Hex(0xffb703));
  p.Poly({{42, 24}, {50, 46}, {58, 24}}, Color::Hex(0xfff3b0));
}

void PaintTent(Pen& p) {
  Color canvas = Color::Hex(0xf4a261), dark = Color::Hex(0xe76f51);
  for (float x : {0.0f, 100.0f}) p.Line({x, 0}, {x < 50 ? 14.0f : 86.0f, 34}, 1.2f, Color::Hex(0xe9ecef));
  p.OPoly({{6, 0}, {50, 58}, {94, 0}}, canvas);
  // Repaints the right slope in the darker colour to give the tent a shaded side. The opening and
  // the folded flap come afterwards, because they lie over both slopes.
  p.Poly({{50, 58}, {94, 0}, {72, 0}}, dark);
  p.OPoly({{36, 0}, {50, 38}, {64, 0}}, Color::Hex(0x3d2b1f));
  p.Poly({{50, 38}, {64, 0}, {58, 0}, {48, 30}}, Color::Hex(0xf4a261));
  p.OLine({50, 58}, {50, 64}, 1.8f, Color::Hex(0x6c757d));
  p.OPoly({{50, 64}, {60, 61}, {50, 58}}, Color::Hex(0xe63946));
  for (float x : {2.0f, 98.0f}) p.OLine({x, -1}, {x, 3}, 1.5f, Color::Hex(0xadb5bd));
}

void PaintCanoe(Pen& p) {
  Color hull = Color::Hex(0xd62828), inside = Color::Hex(0xf4a261);
  p.OPoly({{2, 24}, {98, 24}, {86, 6}, {62, 0}, {38, 0}, {14, 6}}, hull);
  p.Poly({{8, 24}, {92, 24}, {84, 18}, {16, 18}}, inside);
  for (float x : {34.0f, 66.0f}) p.Box({x - 2, 18}, {x + 2, 24}, 0.5f, Color::Hex(0x8a5a34));
  p.Box({8, 12}, {92, 14}, 0.5f, Color::White().WithAlpha(0.6f));
  p.OLine({20, 30}, {78, 20}, 2, Color::Hex(0xb9773d));
  // The shaft drops 10 units over a run of 58, close to 10 degrees, so the blade is turned by the
  // same amount to continue its line.
  p.OEllipse({82, 19}, {8, 3.5f}, Color::Hex(0xb9773d), -10);
}

// Height divided by width, which sets how tall the picture is: the birdhouse gets a frame of 100
// by 272. Whatever its routine draws above that height falls outside the picture, so a taller
// drawing needs a larger value here.
float Aspect(WorldShape shape) {
  switch (shape) {
    case WorldShape::FlowerBed: return 0.46f;
    case WorldShape::Bench: return 0.54f;
    case WorldShape::Birdhouse: return 2.72f;
    case WorldShape::Fountain: return 0.92f;
    case WorldShape::AppleTree: return 1.3f;
    case WorldShape::Lamp: return 1.62f;
    case WorldShape::Shelf: return 0.48f;
    case WorldShape::Stove: return 1.28f;
    case WorldShape::Fridge: return 1.92f;
    case WorldShape::Table: return 0.76f;
    case WorldShape::Blocks: return 0.9f;
    case WorldShape::Ball: return 1.0f;
    case WorldShape::TeddyBear: return 1.1f;
    case WorldShape::RockingHorse: return 0.9f;
    case WorldShape::ToyTrain: return 0.4f;
    case WorldShape::Sandcastle: return 0.84f;
    case WorldShape::Parasol: return 1.1f;
    case WorldShape::DeckChair: return 0.74f;
    case WorldShape::PalmTree: return 1.7f;
    case WorldShape::Sailboat: return 1.0f;
    case WorldShape::Lantern: return 1.36f;
    case WorldShape::Campfire: return 0.8f;
    case WorldShape::Tent: return 0.66f;
    case WorldShape::Canoe: return 0.34f;
  }
  return 1;
}

// A new shape needs a case here and one in Aspect; without the first its picture stays empty, and
// without the second it becomes a square.
void PaintObject(Pen& p, WorldShape shape) {
  switch (shape) {
    case WorldShape::FlowerBed: PaintFlowerBed(p); break;
    case WorldShape::Bench: PaintBench(p); break;
    case WorldShape::Birdhouse: PaintBirdhouse(p); break;
    case WorldShape::Fountain: PaintFountain(p); break;
    case WorldShape::AppleTree: PaintAppleTree(p); break;
    case WorldShape::Lamp: PaintLamp(p); break;
    case WorldShape::Shelf: PaintShelf(p); break;
    case WorldShape::Stove: PaintStove(p); break;
    case WorldShape::Fridge: PaintFridge(p); break;
    case WorldShape::Table: PaintTable(p); break;
    case WorldShape::Blocks: PaintBlocks(p); break;
    case WorldShape::Ball: PaintBall(p); break;
    case WorldShape::TeddyBear: PaintTeddyBear(p); break;
    case WorldShape::RockingHorse: PaintRockingHorse(p); break;
    case WorldShape::ToyTrain: PaintToyTrain(p); break;
    case WorldShape::Sandcastle: PaintSandcastle(p); break;
    case WorldShape::Parasol: PaintParasol(p); break;
    case WorldShape::DeckChair: PaintDeckChair(p); break;
    case WorldShape::PalmTree: PaintPalmTree(p); break;
    case WorldShape::Sailboat: PaintSailboat(p); break;
    case WorldShape::Lantern: PaintLantern(p); break;
    case WorldShape::Campfire: PaintCampfire(p); break;
    case WorldShape::Tent: PaintTent(p); break;
    case WorldShape::Canoe: PaintCanoe(p); break;
  }
}

// ---- Places -------------------------------------------------------------------------------
// In tenths of a world unit from the place's lower-left corner (-6, -5): 120 wide, 105 tall.

constexpr float kPlaceWidth = (kPlaceRight - kPlaceLeft) * 10;
// Both sizes come from the limits of the place, times 10, and WorldPlaceSprite passes the width on
// as the frame, so a frame unit is a tenth of a world unit in both directions.
constexpr float kPlaceHeight = (kPlaceTop - kPlaceBottom) * 10;

// The height of the place at world height y.
float Y(float worldY) { return (worldY - kPlaceBottom) * 10; }

void PaintGarden(Pen& p) {
  // The sky is left unpainted here, as it is in the beach, campsite and construction scenes, while
  // the kitchen and toy shop fill their whole frame. With the floor at -5, Y(0.5) is 55.
  Color grass = Color::Hex(0x8fd16a), grassDark = Color::Hex(0x6fba55), hill = Color::Hex(0xb5e48c);
  p.Ellipse({20, Y(0.2f)}, {46, 22}, hill);
  p.Ellipse({95, Y(0.4f)}, {50, 26}, Lighter(hill, 0.15f));
  // The hedge along the back of the lawn.
  Color hedge = Color::Hex(0x52b788);
  // The hedge takes three passes for the same reason as the apple tree's crown: rims first, so
  // that neighbouring bushes merge into one. Circles of radius 7 placed 9 apart overlap, and the
  // lawn painted next up to 54.5 hides their lower halves.
  for (float x = -4; x < kPlaceWidth + 8; x += 9) p.Disc({x, Y(0.5f)}, 7 + kRim, Rim(hedge));
  for (float x = -4; x < kPlaceWidth + 8; x += 9) p.Disc({x, Y(0.5f)}, 7, hedge);
  for (float x = -4; x < kPlaceWidth + 8; x += 9) p.Disc({x - 2, Y(0.5f) + 3}, 2.5f, Lighter(hedge, 0.25f));
  p.Box({-2, 0}, {kPlaceWidth + 2, Y(0.45f)}, 0, grass);
  for (float y = Y(-4.6f); y < Y(0.2f); y += 8) p.Box({-2, y}, {kPlaceWidth + 2, y + 3.5f}, 0, grassDark.WithAlpha(0.35f));
  // A path winding to the back.
  std::vector<Vec2> path = {{48, 0}, {76, 0}, {70, Y(-3)}, {58, Y(-1.8f)}, {62, Y(-0.5f)}, {56, Y(0.45f)},
                            {51, Y(0.45f)}, {54, Y(-0.6f)}, {47, Y(-1.9f)}, {55, Y(-3.1f)}};
  // The points go up the right side of the path and come back down the left. It narrows from 28
  // units at the front to 5 at the back, which gives the depth.
  p.Poly(path, Color::Hex(0xf1dca7));
  for (Vec2 s : {Vec2(60, 8), Vec2(64, 20), Vec2(55, 34), Vec2(57, 45)}) p.Ellipse(s, {3, 1.6f}, Color::Hex(0xd9bf86));
  for (Vec2 f : {Vec2(12, 30), Vec2(98, 26), Vec2(30, 12), Vec2(108, 44), Vec2(84, 10)}) {
    p.Disc(f, 1.6f, Color::White());
    p.Disc(f + Vec2(2.5f, 1), 1.4f, Color::Hex(0xffd6e0));
  }
}

void PaintKitchen(Pen& p) {
  Color wall = Color::Hex(0xfde8c8), tile = Color::Hex(0xcfe8ef), floorWood = Color::Hex(0xc98c58);
  p.Box({0, 0}, {kPlaceWidth, kPlaceHeight}, 0, wall);
  for (float x = 0; x < kPlaceWidth; x += 8) p.Box({x, Y(-1)}, {x + 4, kPlaceHeight}, 0, Color::Hex(0xf8dcb5, 0.6f));
  // A tiled band behind the worktops, and a window.
  p.Box({0, Y(-1.9f)}, {kPlaceWidth, Y(0.2f)}, 0, tile);
  // The sum of column and row decides the colour, so neighbouring tiles differ. From a lower edge
  // of 31, the first tile gives 31 / 6, cut to 5 and left plain, and the one beside it gives 6 and
  // is painted.
  for (float x = 0; x < kPlaceWidth; x += 6)
    for (float y = Y(-1.9f); y < Y(0.2f); y += 6)
      if (static_cast<int>((x + y) / 6) % 2 == 0) p.Box({x, y}, {x + 6, y + 6}, 0, Color::White().WithAlpha(0.7f));
  // Window edges are given in world units and converted to frame units, 66 and 96 when the place
  // starts at -6.
  float wx0 = (0.6f - kPlaceLeft) * 10, wx1 = (3.6f - kPlaceLeft) * 10;
  p.OBox({wx0, Y(1.4f)}, {wx1, Y(4.2f)}, 2, Color::Hex(0x9fdcf5));
  p.Ellipse({wx0 + 10, Y(3.4f)}, {6, 2.5f}, Color::White());
  p.Line({(wx0 + wx1) / 2, Y(1.4f)}, {(wx0 + wx1) / 2, Y(4.2f)}, 1.5f, Color::White());
  p.Line({wx0, Y(2.8f)}, {wx1, Y(2.8f)}, 1.5f, Color::White());
  for (float side : {0.0f, 1.0f}) {
    float x = side > 0 ? wx1 - 4 : wx0 - 4;
    p.OPoly({{x, Y(4.5f)}, {x + 8, Y(4.5f)}, {x + 6, Y(1.2f)}, {x + 2, Y(1.2f)}}, Color::Hex(0xf28482));
  }
  // The rod and the sill follow the curtains so that they cover their upper and lower ends.
  p.OBox({wx0 - 6, Y(4.4f)}, {wx1 + 6, Y(4.7f)}, 1, Color::Hex(0xb9773d));
  p.OBox({wx0 - 2, Y(1.2f)}, {wx1 + 2, Y(1.5f)}, 1, Color::White());
  // The floorboards.
  p.Box({0, 0}, {kPlaceWidth, Y(-2.3f)}, 0, floorWood);
  for (float y = 4; y < Y(-2.3f); y += 6) p.Line({0, y}, {kPlaceWidth, y}, 0.6f, Darker(floorWood, 0.2f));
  // k counts the rows and is a float because it shares its declaration with y. Odd rows start at
  // 27 instead of 10, half of the 34 between joints, so the joints of neighbouring boards are
  // staggered.
  for (float y = 4, k = 0; y < Y(-2.3f); y += 6, ++k)
    for (float x = 10 + 17 * std::fmod(k, 2.0f); x < kPlaceWidth; x += 34) p.Line({x, y - 6}, {x, y}, 0.6f, Darker(floorWood, 0.2f));
  p.Box({0, Y(-2.4f)}, {kPlaceWidth, Y(-2.1f)}, 0, Color::Hex(0xa86f3e));
}

void PaintToyShop(Pen& p) {
  Color wall = Color::Hex(0xffd6e8), stripe = Color::Hex(0xffc2dc), shelf = Color::Hex(0xc77dff);
  p.Box({0, 0}, {kPlaceWidth, kPlaceHeight}, 0, wall);
  for (float x = 0; x < kPlaceWidth; x += 10) p.Box({x, 0}, {x + 5, kPlaceHeight}, 0, stripe);
  // Bunting across the top of the room.
  const std::array<Color, 4> flags = {Color::Hex(0xff595e), Color::Hex(0xffca3a), Color::Hex(0x8ac926), Color::Hex(0x1982c4)};
  float hang = Y(5.2f);
  p.Arc({60, hang + 70}, 76, 240, 300, 0.6f, kOutline);
  for (int i = 0; i < 11; ++i) {
    float x = 26 + 6.8f * static_cast<float>(i);
    // Solves the string's circle for its lower side, so the flags hang from the arc drawn above.
    // The middle flag is at x = 60, where the string is 6 below hang. The flags stay within 34
    // units of the middle, well inside the radius of 76, so the root is taken of a positive
    // number.
    float y = hang + 70 - std::sqrt(76 * 76 - (x - 60) * (x - 60));
    p.OPoly({{x - 2.4f, y}, {x + 2.4f, y}, {x, y - 5}}, flags[static_cast<size_t>(i) % 4]);
  }
  // The shelf the train waits on, with small toys along it.
  float top = Y(0.72f);
  p.OBox({12, top - 3}, {108, top}, 1, shelf);
  for (float x : {20.0f, 100.0f}) p.OPoly({{x - 2, top - 3}, {x + 2, top - 3}, {x, top - 8}}, Darker(shelf, 0.2f));
  p.OBox({14, Y(2.6f) - 3}, {106, Y(2.6f)}, 1, shelf);
  // Small toys along the upper shelf: boxes, a top, a duck.
  float up = Y(2.6f);
  for (float x : {24.0f, 62.0f, 96.0f}) {
    // Picks the colour from the box's position: 24 and 96 both leave 0 and share the first colour,
    // while 62 leaves 2 and takes the third.
    Color box = flags[static_cast<size_t>(x) % 4];
    p.OBox({x - 4, up}, {x + 4, up + 7}, 1, box);
    p.Line({x, up}, {x, up + 7}, 1, Color::White().WithAlpha(0.8f));
  }
  p.OPoly({{40, up}, {46, up + 6}, {40, up + 9}, {34, up + 6}}, Color::Hex(0xff8fab));
  p.OEllipse({80, up + 3}, {5, 3}, Color::Hex(0xffd43b));
  p.ODisc({83, up + 7}, 2.5f, Color::Hex(0xffd43b));
  p.Poly({{85, up + 7.5f}, {88, up + 7}, {85, up + 6}}, Color::Hex(0xff8c42));
  // A chequered floor.
  float floorTop = Y(-2.2f);
  p.Box({0, 0}, {kPlaceWidth, floorTop}, 0, Color::Hex(0xe0c3fc));
  // Positions are multiples of 8, so the two quotients are whole numbers and their sum alternates
  // from square to square. The last row is cut at floorTop, which would otherwise be overrun: with
  // the floor ending at 28, the row from 24 is 4 high.
  for (float x = 0; x < kPlaceWidth; x += 8)
    for (float y = 0; y < floorTop; y += 8)
      if (static_cast<int>(x / 8 + y / 8) % 2 == 0) p.Box({x, y}, {x + 8, std::min(y + 8, floorTop)}, 0, Color::Hex(0xc8a2f0));
  p.Box({0, floorTop - 0.5f}, {kPlaceWidth, floorTop + 1.2f}, 0, Color::Hex(0xb185db));
}

void PaintBeach(Pen& p) {
  Color sea = Color::Hex(0x2fa6d8), sand = Color::Hex(0xf6dba5);
  p.Disc({92, Y(4.8f)}, 11, Color::Hex(0xfff3b0, 0.35f));
  p.Disc({92, Y(4.8f)}, 7, Color::Hex(0xffe066));
  p.Box({-2, Y(-1.2f)}, {kPlaceWidth + 2, Y(0.8f)}, 0, sea);
  p.Box({-2, Y(0.55f)}, {kPlaceWidth + 2, Y(0.8f)}, 0, Darker(sea, 0.2f));
  // The start of a row depends on its height, so the waves do not line up: the rows at 53, 48 and
  // 43 begin at 12, 7 and 11.
  for (float y : {Y(0.3f), Y(-0.2f), Y(-0.7f)})
    for (float x = 4 + std::fmod(y, 9.0f); x < kPlaceWidth; x += 18) p.Arc({x, y - 1.5f}, 3, 30, 150, 0.8f, Color::White().WithAlpha(0.7f));
  // The shore, wet and then dry.
  std::vector<Vec2> shore = {{-2, 0}, {kPlaceWidth + 2, 0}, {kPlaceWidth + 2, Y(-1.0f)}};
  // The outline already ran along the bottom and up the right side, so the wavy edge has to be
  // added from right to left or the polygon would cross itself.
  for (float x = kPlaceWidth; x >= -2; x -= 6) shore.push_back({x, Y(-1.0f) + 1.2f * std::sin(x * 0.25f)});
  p.Poly(shore, Color::Hex(0xe8c98a));
  std::vector<Vec2> dry = {{-2, 0}, {kPlaceWidth + 2, 0}, {kPlaceWidth + 2, Y(-1.4f)}};
  // The dry sand ends near 36 and the wet near 40, with waves of 1.5 and 1.2, so a wet strip of at
  // least 1.3 units remains visible along the water.
  for (float x = kPlaceWidth; x >= -2; x -= 6) dry.push_back({x, Y(-1.4f) + 1.5f * std::sin(x * 0.2f + 1)});
  p.Poly(dry, sand);
  for (Vec2 s : {Vec2(18, 22), Vec2(90, 14), Vec2(72, 30), Vec2(40, 6), Vec2(104, 30)}) {
    p.Arc(s, 1.4f, 0, 180, 0.8f, Color::Hex(0xf7a8a0));
    p.Line(s + Vec2(-1.4f, 0), s + Vec2(1.4f, 0), 0.8f, Color::Hex(0xf7a8a0));
  }
}

void PaintCampsite(Pen& p) {
  Color grass = Color::Hex(0x3a5a40), pine = Color::Hex(0x1b4332), lake = Color::Hex(0x1d3557);
  p.Disc({24, Y(4.3f)}, 10, Color::Hex(0xf8f4e3, 0.15f));
  p.ODisc({24, Y(4.3f)}, 6, Color::Hex(0xf8f4e3));
  p.Disc({22, Y(4.6f)}, 1.4f, Color::Hex(0xdcd6c0));
  p.Disc({26.5f, Y(3.9f)}, 1, Color::Hex(0xdcd6c0));
  for (Vec2 s : {Vec2(8, 96), Vec2(44, 100), Vec2(62, 90), Vec2(84, 99), Vec2(110, 92), Vec2(96, 80), Vec2(36, 84)})
    p.Star(s, 1.8f, 0.7f, 0, Color::Hex(0xfff3b0));
  // A row of pines behind the clearing.
  for (float x = -4, k = 0; x < kPlaceWidth + 8; x += 11, ++k) {
    // The remainder of 7k by 3 runs through 0, 1 and 2, so the pines repeat the heights 24, 34 and
    // 44. Their base is at 42, and the grass painted afterwards up to 43 covers their feet.
    float h = 24 + 10 * std::fmod(k * 7, 3.0f);
    float base = Y(-0.8f);
    p.Poly({{x - 9, base}, {x + 9, base}, {x, base + h}}, pine);
    p.Box({x - 1.2f, base - 3}, {x + 1.2f, base}, 0, Color::Hex(0x40291b));
  }
  p.Box({-2, 0}, {kPlaceWidth + 2, Y(-0.7f)}, 0, grass);
  for (float y = 4; y < Y(-1); y += 7) p.Box({-2, y}, {kPlaceWidth + 2, y + 2.5f}, 0, Color::Hex(0x344e3a, 0.6f));
  // A lake at the side, with the moon in it.
  p.Ellipse({98, Y(-1.25f)}, {30, 4.5f}, lake);
  p.Ellipse({88, Y(-1.25f)}, {6, 1}, Color::Hex(0xf8f4e3, 0.6f));
  p.Ellipse({104, Y(-1.0f)}, {4, 0.7f}, Color::Hex(0xf8f4e3, 0.4f));
}

void PaintConstruction(Pen& p) {
  Color dirt = Color::Hex(0xc2a27a), crane = Color::Hex(0xffb703);
  // A crane standing over the site.
  float craneX = 96;
  p.OBox({craneX - 3, Y(-1)}, {craneX + 3, Y(4.6f)}, 0.5f, crane);
  // Slanted braces, each rising 6 units across the mast, join end to end into a lattice. The
  // ground painted later reaches 41 and buries the mast's foot, which stands at 40.
  for (float y = Y(-1); y < Y(4.4f); y += 6) p.Line({craneX - 3, y}, {craneX + 3, y + 6}, 0.8f, Darker(crane, 0.35f));
  p.OBox({30, Y(4.4f)}, {craneX + 14, Y(4.9f)}, 0.5f, crane);
  for (float x = 30; x < craneX + 12; x += 6) p.Line({x, Y(4.4f)}, {x + 6, Y(4.9f)}, 0.7f, Darker(crane, 0.35f));
  p.Line({44, Y(4.4f)}, {44, Y(2.2f)}, 0.6f, kOutline);
  p.OBox({40, Y(1.8f)}, {48, Y(2.2f)}, 0.5f, Color::Hex(0x6c757d));
  p.OBox({craneX + 8, Y(4.1f)}, {craneX + 16, Y(4.9f)}, 0.5f, Color::Hex(0x6c757d));
  // The ground, a heap of sand and the fence round the site.
  p.Box({-2, 0}, {kPlaceWidth + 2, Y(-0.9f)}, 0, dirt);
  p.Ellipse({26, Y(-1.2f)}, {22, 9}, Color::Hex(0xd9b98a));
  for (Vec2 s : {Vec2(14, 20), Vec2(60, 10), Vec2(92, 26), Vec2(40, 32), Vec2(104, 8)}) p.Ellipse(s, {2.2f, 1.2f}, Color::Hex(0x9c7f5c));
  float fenceBottom = Y(-1.6f), fenceTop = Y(-0.3f);
  p.OBox({-2, fenceBottom}, {kPlaceWidth + 2, fenceTop}, 0.5f, Color::White());
  // Warning stripes along the boards.
  float s = p.scale();
  p.painter().PaintShaded({kPlaceWidth * 0.5f * s, (fenceBottom + fenceTop) * 0.5f * s}, kPlaceWidth * s,
                          [&](Vec2 q) {
                            float y0 = (fenceBottom + 2) * s, y1 = (fenceTop - 2) * s;
                            // Negative between the two heights, which is where the stripes appear.
                            // There is no limit sideways, so they run on to the edges of the
                            // picture. The 2 units taken off above and below leave a white border
                            // on the boards.
                            return std::max(y0 - q.y, q.y - y1);
                          },
                          [s](Vec2 q) {
                            // Points with the same x + y share a stripe, which makes the stripes
                            // diagonal, 5 units wide along x. At height 40, x = 12 gives 10.4 and
                            // is yellow, while x = 17 gives 11.4 and is dark.
                            return static_cast<int>(std::floor((q.x + q.y) / (5 * s))) % 2 == 0 ? Color::Hex(0xffd60a)
                                                                                            : Color::Hex(0x212529);
                          });
  for (float x = 6; x < kPlaceWidth; x += 24) p.OBox({x - 1.5f, fenceBottom - 4}, {x + 1.5f, fenceTop + 2}, 0.5f, Color::Hex(0x6c757d));
  for (Vec2 c : {Vec2(18, Y(-3.4f)), Vec2(74, Y(-3.9f)), Vec2(104, Y(-2.8f))}) {
    p.OPoly({c + Vec2(-5, 0), c + Vec2(5, 0), c + Vec2(1.2f, 13), c + Vec2(-1.2f, 13)}, Color::Hex(0xfb8500));
    p.Poly({c + Vec2(-3.4f, 5), c + Vec2(3.4f, 5), c + Vec2(2.6f, 8), c + Vec2(-2.6f, 8)}, Color::White());
    p.OBox(c + Vec2(-7, -1), c + Vec2(7, 1), 0.5f, Color::Hex(0xfb8500));
  }
}

void PaintPlace(Pen& p, WorldPlace place) {
  switch (place) {
    case WorldPlace::Garden: PaintGarden(p); break;
    case WorldPlace::Kitchen: PaintKitchen(p); break;
    case WorldPlace::ToyShop: PaintToyShop(p); break;
    case WorldPlace::Beach: PaintBeach(p); break;
    case WorldPlace::Campsite: PaintCampsite(p); break;
    case WorldPlace::Construction: PaintConstruction(p); break;
  }
}

// ---- Decorations --------------------------------------------------------------------------
// In a frame 40 units wide.

void PaintButterfly(Pen& p, Color wings) {
  // The sign of side mirrors both the position and the turn of the wings about x = 20. The lower
  // wings turn the opposite way to the upper ones, and the body comes last to cover the place
  // where they meet.
  for (float side : {-1.0f, 1.0f}) {
    p.OEllipse({20 + side * 9, 24}, {9, 7}, wings, side * 25);
    p.OEllipse({20 + side * 7, 13}, {6, 5}, Lighter(wings, 0.3f), -side * 25);
    p.Disc({20 + side * 10, 25}, 2.2f, Color::White().WithAlpha(0.8f));
  }
  p.OBox({18.5f, 8}, {21.5f, 30}, 1.5f, kOutline);
  p.Line({20, 30}, {16, 36}, 0.8f, kOutline);
  p.Line({20, 30}, {24, 36}, 0.8f, kOutline);
}

void PaintCloud(Pen& p) {
  Color cloud = Color::White().WithAlpha(0.95f);
  p.Ellipse({20, 10}, {18, 7}, cloud);
  p.Disc({14, 14}, 7, cloud);
  p.Disc({24, 16}, 9, cloud);
}

void PaintGull(Pen& p) {
  // The right wing's 20 to 140 degrees mirror the left wing's 40 to 160. The wide white strokes
  // come first, and thin grey ones then mark the middle of them.
  p.Arc({12, 6}, 9, 40, 160, 2.4f, Color::White());
  p.Arc({28, 6}, 9, 20, 140, 2.4f, Color::White());
  p.Arc({12, 6}, 9, 40, 160, 0.8f, Color::Hex(0x6c757d));
  p.Arc({28, 6}, 9, 20, 140, 0.8f, Color::Hex(0x6c757d));
}

void PaintCrab(Pen& p) {
  Color shell = Color::Hex(0xf25c54);
  for (float side : {-1.0f, 1.0f}) {
    // Three legs a side start under the shell, at x = 26 on the right, and end at (32, 2), (34, 4)
    // and (36, 6). The shell painted afterwards hides where they begin.
    for (float k : {0.0f, 1.0f, 2.0f}) p.OLine({20 + side * 6, 8}, {20 + side * (12 + 2 * k), 2 + 2 * k}, 1.2f, shell);
    p.OLine({20 + side * 8, 12}, {20 + side * 14, 20}, 1.5f, shell);
    p.OEllipse({20 + side * 15, 23}, {4, 3}, shell, side * 30);
  }
  p.OEllipse({20, 12}, {10, 6.5f}, shell);
  for (float side : {-1.0f, 1.0f}) {
    p.OLine({20 + side * 3, 16}, {20 + side * 3, 21}, 0.8f, shell);
    p.Disc({20 + side * 3, 22}, 1.6f, kOutline);
  }
}

void PaintBalloon(Pen& p, Color colour) {
  p.Line({20, 2}, {21, 20}, 0.6f, kOutline);
  p.OEllipse({20, 34}, {10, 13}, colour);
  p.OPoly({{18, 20}, {22, 20}, {20, 22}}, colour);
  p.Shine({16, 39}, {3, 5}, 20);
}

void PaintMobileStar(Pen& p) {
  // The thread runs to 60 although the frame ends at 40, so it leaves the picture at its upper
  // edge as if the star hung from above.
  p.Line({20, 30}, {20, 60}, 0.6f, kOutline);
  // The pen has no outlined star, so a larger one in the rim colour goes underneath.
  p.Star({20, 20}, 11, 5, 0, Rim(Color::Hex(0xffd43b)));
  p.Star({20, 20}, 9, 4, 0, Color::Hex(0xffd43b));
}

void PaintClock(Pen& p) {
  p.ODisc({20, 20}, 16, Color::Hex(0xf4f1de));
  p.Ring({20, 20}, 14, 2, Color::Hex(0x2a9d8f));
  for (int k = 0; k < 12; ++k) {
    // Twelve marks a twelfth of a turn apart; k = 3 falls straight above the centre, at (20, 31).
    float a = static_cast<float>(k) * std::numbers::pi_v<float> / 6;
    p.Disc({20 + 11 * std::cos(a), 20 + 11 * std::sin(a)}, 0.8f, kOutline);
  }
  p.Line({20, 20}, {20, 29}, 1.4f, kOutline);
  p.Line({20, 20}, {26, 17}, 1.4f, kOutline);
}

void PaintCat(Pen& p) {
  Color fur = Color::Hex(0xf4a261);
  p.OEllipse({20, 8}, {16, 7}, fur);
  p.ODisc({32, 12}, 6, fur);
  p.OPoly({{28, 16}, {29, 21}, {32, 17}}, fur);
  p.OPoly({{33, 17}, {36, 21}, {37, 15}}, fur);
  p.Arc({30, 12}, 1.4f, 200, 340, 0.7f, kOutline);
  p.Arc({34.5f, 12}, 1.4f, 200, 340, 0.7f, kOutline);
  p.OLine({4, 6}, {8, 12}, 2, fur);
  for (float x : {14.0f, 20.0f}) p.Line({x, 11}, {x + 2, 6}, 0.7f, Darker(fur, 0.3f));
}

void PaintFirefly(Pen& p) {
  // Three discs, smaller and more opaque towards the middle, make a glow without a hard edge, so
  // no outlined shape is used here.
  p.Disc({20, 20}, 16, Color::Hex(0xd8f3a0, 0.18f));
  p.Disc({20, 20}, 9, Color::Hex(0xe9ff70, 0.35f));
  p.Disc({20, 20}, 3.5f, Color::Hex(0xf6ffb0));
}

void PaintWarningLight(Pen& p) {
  p.Disc({20, 22}, 16, Color::Hex(0xff9f1c, 0.3f));
  p.OBox({15, 4}, {25, 10}, 1, Color::Hex(0x343a40));
  p.ODisc({20, 16}, 7, Color::Hex(0xff9f1c));
  p.Shine({18, 19}, {2.5f, 1.5f});
}

// A picture painted the first time it is drawn: `width` world units wide, `aspect` times as
// tall, drawn in a frame `frame` units wide, its pivot at `pivot`.
std::shared_ptr<engine::Sprite> LazySprite(const std::string& name, float width, float aspect, float frame,
                                           float pixelsPerUnit, Vec2 pivot, std::function<void(Pen&)> paint) {
  // Rounds to whole pixels and keeps at least 8 a side, so a tiny picture still has something to
  // draw on.
  int w = std::max(8, static_cast<int>(std::lround(width * pixelsPerUnit)));
  int h = std::max(8, static_cast<int>(std::lround(width * aspect * pixelsPerUnit)));
  // Taken from the rounded width, so the frame fits the picture exactly. A decoration 0.7 units
  // wide is 77 pixels across, and with a frame of 40 the pen's scale is 1.925.
  float scale = static_cast<float>(w) / frame;
  // The callback holds its own copies, since it may run after this function has returned. The
  // painter and the pen exist just while it runs, so a drawing routine must not keep the pen.
  auto texture = std::make_shared<engine::Texture>(name, w, h, [w, h, scale, paint] {
    Painter painter(w, h);
    Pen pen(painter, scale);
    paint(pen);
    return painter.Bytes();
  });
  // Pixels per unit are worked out again from the rounded width, so the sprite measures exactly
  // `width` units even when rounding changed the pixel count: 0.33 units is 36 pixels, at about
  // 109.1 per unit rather than 110.
  return std::make_shared<engine::Sprite>(name, texture, engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)},
                                          static_cast<float>(w) / width, pivot);
}

PlaceDecoration Decoration(const std::string& name, float width, Vec2 at, WorldMotion motion, std::function<void(Pen&)> paint) {
  // Square, with the pivot in the middle, so motion and position refer to the decoration's centre.
  // The name goes to the texture and is not a cache key, which lets two clouds of different widths
  // share it.
  return {LazySprite(name, width, 1, 40, kObjectPixelsPerUnit, Vec2(0.5f), std::move(paint)), at, motion};
}

// ---- Buttons ------------------------------------------------------------------------------

void PaintRound(Pen& p, Color face) {
  // Common base of the round buttons: a dark disc set lowest, a medium edge, the face and a light
  // on its upper half. The face is centred on height 52, not 50, and the symbols are placed to
  // match.
  p.Disc({50, 47}, 48, Darker(face, 0.45f));
  p.Disc({50, 51}, 46, Darker(face, 0.2f));
  p.Disc({50, 52}, 42, face);
  p.Ellipse({50, 76}, {28, 12}, Lighter(face, 0.5f).WithAlpha(0.45f));
}

void PaintBuild(Pen& p) {
  PaintRound(p, Color::Hex(0x9b5de5));
  // A little house going up.
  p.OBox({30, 26}, {70, 56}, 3, Color::Hex(0xfff3b0));
  p.OPoly({{24, 54}, {50, 76}, {76, 54}}, Color::Hex(0xff6b6b));
  p.OBox({44, 26}, {56, 42}, 2, Color::Hex(0xb9773d));
  p.OBox({58, 42}, {66, 50}, 1.5f, Color::Hex(0x9fdcf5));
  p.Star({73, 74}, 7, 3, 10, Color::Hex(0xffd43b));
}

void PaintArrow(Pen& p, float direction) {
  PaintRound(p, Color::Hex(0x4a90d9));
  // direction is -1 or 1. For 1 the tip is at x = 60 and both strokes go back to 42; for -1 the
  // tip is at 40 and they go back to 58.
  float x = 50 + direction * 10;
  p.Line({x, 52}, {x - direction * 18, 70}, 9, Color::White());
  p.Line({x, 52}, {x - direction * 18, 34}, 9, Color::White());
}

void PaintBack(Pen& p) {
  PaintRound(p, Color::Hex(0xc58b4e));
  p.Line({34, 52}, {66, 52}, 8, Color::White());
  p.Line({34, 52}, {48, 66}, 8, Color::White());
  p.Line({34, 52}, {48, 38}, 8, Color::White());
}

void PaintPlus(Pen& p) {
  PaintRound(p, Color::Hex(0x58b368));
  p.Line({50, 32}, {50, 72}, 10, Color::White());
  p.Line({30, 52}, {70, 52}, 10, Color::White());
}

}  // namespace

// Lets a caller work out an object's height from its width without making a sprite.
float WorldObjectAspect(WorldShape shape) { return Aspect(shape); }

std::shared_ptr<engine::Sprite> WorldObjectSprite(WorldShape shape, float width) {
  // The pivot is the middle of the foot, so an object stands on the point where it is placed,
  // whatever its height.
  return LazySprite(ToString(shape), width, Aspect(shape), kObjectFrame, kObjectPixelsPerUnit, Vec2(0.5f, 0),
                    [shape](Pen& p) { PaintObject(p, shape); });
}

std::shared_ptr<engine::Sprite> WorldPlaceSprite(WorldPlace place) {
  float width = kPlaceRight - kPlaceLeft;
  // With the place 12 by 10.5 units, the picture is 960 by 840 pixels and a frame unit is 8
  // pixels. The pivot is the centre.
  return LazySprite(ToString(place), width, (kPlaceTop - kPlaceBottom) / width, kPlaceWidth, kPlacePixelsPerUnit, Vec2(0.5f),
                    [place](Pen& p) { PaintPlace(p, place); });
}

std::vector<PlaceDecoration> WorldPlaceDecorations(WorldPlace place) {
  using M = WorldMotion;
  // Painters that take just the pen are passed directly, while those that need a colour are
  // wrapped in a lambda that fixes it. A place with no case gets an empty list.
  switch (place) {
    case WorldPlace::Garden:
      return {Decoration("cloud", 2.4f, {-2.6f, 4.4f}, M::Bob, PaintCloud),
              Decoration("cloud", 1.8f, {2.9f, 4.9f}, M::Bob, PaintCloud),
              Decoration("butterfly", 0.7f, {-3.2f, 1.2f}, M::Bob, [](Pen& p) { PaintButterfly(p, Color::Hex(0xff8fab)); }),
              Decoration("butterfly", 0.6f, {2.6f, 2.9f}, M::Bob, [](Pen& p) { PaintButterfly(p, Color::Hex(0x9bf6ff)); })};
    case WorldPlace::Kitchen:
      return {Decoration("clock", 1.1f, {-2.8f, 3.3f}, M::Pulse, PaintClock),
              Decoration("cat", 1.5f, {-3.3f, -4.2f}, M::Pulse, PaintCat)};
    case WorldPlace::ToyShop:
      return {Decoration("balloon", 0.9f, {-3.5f, 3.3f}, M::Bob, [](Pen& p) { PaintBalloon(p, Color::Hex(0xff595e)); }),
              Decoration("balloon", 0.8f, {3.4f, 3.0f}, M::Bob, [](Pen& p) { PaintBalloon(p, Color::Hex(0x1982c4)); }),
              Decoration("star", 0.9f, {0.2f, 4.3f}, M::Sway, PaintMobileStar)};
    case WorldPlace::Beach:
      return {Decoration("gull", 0.9f, {-1.2f, 3.9f}, M::Bob, PaintGull),
              Decoration("gull", 0.7f, {0.9f, 4.6f}, M::Bob, PaintGull),
              Decoration("crab", 0.8f, {3.3f, -4.3f}, M::Sway, PaintCrab)};
    case WorldPlace::Campsite:
      return {Decoration("firefly", 0.7f, {-3.0f, 0.6f}, M::Pulse, PaintFirefly),
              Decoration("firefly", 0.6f, {1.0f, 1.9f}, M::Bob, PaintFirefly),
              Decoration("firefly", 0.7f, {3.3f, 0.2f}, M::Pulse, PaintFirefly),
              Decoration("firefly", 0.5f, {-0.9f, -0.4f}, M::Bob, PaintFirefly)};
    case WorldPlace::Construction:
      return {Decoration("light", 0.8f, {-2.2f, -0.1f}, M::Pulse, PaintWarningLight),
              Decoration("light", 0.8f, {2.6f, -0.1f}, M::Pulse, PaintWarningLight)};
  }
  return {};
}

std::shared_ptr<engine::Sprite> WorldIconSprite(ArtCache& art, WorldIcon icon) {
  // Indexed by the enumerator's value, so the order must follow WorldIcon; the name also serves as
  // the cache key.
  static const char* const kNames[] = {"build", "back", "previous", "next", "plus"};
  std::string name = std::string("world_") + kNames[static_cast<int>(icon)];
  return art.Get<engine::Sprite>(name, [&] {
    return LazySprite(name, 1, 1, 100, 160, Vec2(0.5f), [icon](Pen& p) {
      switch (icon) {
        case WorldIcon::Build: PaintBuild(p); break;
        case WorldIcon::Back: PaintBack(p); break;
        case WorldIcon::Previous: PaintArrow(p, -1); break;
        case WorldIcon::Next: PaintArrow(p, 1); break;
        case WorldIcon::Plus: PaintPlus(p); break;
      }
    });
  });
}

std::shared_ptr<engine::Sprite> FadeBandSprite(ArtCache& art) {
  return art.Get<engine::Sprite>("world_fade", [] {
    constexpr int kHeight = 64;
    auto texture = std::make_shared<engine::Texture>("world_fade", 4, kHeight, [] {
      // Starts as opaque white, so just the alpha bytes need writing, and the band can be tinted
      // to another colour.
      std::vector<std::uint8_t> rgba(4 * kHeight * 4, 255);
      for (int y = 0; y < kHeight; ++y) {
        // Dividing by the last row's index makes the final row reach exactly 1. Alpha then falls
        // slowly at first and faster later: 255 in row 0, 189 in row 32 and 0 in row 63.
        float t = static_cast<float>(y) / (kHeight - 1);
        auto alpha = static_cast<std::uint8_t>(std::lround(255 * std::clamp(1.0f - t * t, 0.0f, 1.0f)));
        for (int x = 0; x < 4; ++x) rgba[static_cast<size_t>((y * 4 + x) * 4 + 3)] = alpha;
      }
      return rgba;
    });
    return std::make_shared<engine::Sprite>("world_fade", texture, 4.0f);
  });
}

std::shared_ptr<engine::Sprite> RibbonSprite(ArtCache& art, Vec2 size) {
  std::string name = "world_ribbon_" + std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
  return art.Get<engine::Sprite>(name, [&] {
    // The width must not be zero. A ribbon of 600 by 120 has an aspect of 0.2, so its frame is 100
    // by 20 and the pen's scale is 6.
    float aspect = size.y / size.x;
    return LazySprite(name, size.x, aspect, 100, 1, Vec2(0.5f), [aspect](Pen& p) {
      // Heights are fractions of h, so the ribbon keeps its layout at other proportions. With h at
      // 20, the tails span 1 to 15 and the band 4 to 19. Sideways the band starts at 9 while the
      // tail ends at 14, so the overlap hides the tail's inner edge.
      float h = 100 * aspect;
      Color ribbon = Color::Hex(0xe76f51), dark = Darker(ribbon, 0.3f);
      // Tails folded behind, then the band with a lighter top.
      p.Poly({{0, h * 0.05f}, {14, h * 0.05f}, {14, h * 0.75f}, {0, h * 0.75f}, {5, h * 0.4f}}, dark);
      p.Poly({{100, h * 0.05f}, {86, h * 0.05f}, {86, h * 0.75f}, {100, h * 0.75f}, {95, h * 0.4f}}, dark);
      p.OBox({9, h * 0.2f}, {91, h * 0.95f}, 3, ribbon);
      p.Box({11, h * 0.7f}, {89, h * 0.9f}, 2, Lighter(ribbon, 0.3f).WithAlpha(0.6f));
    });
  });
}

}  // namespace game::art

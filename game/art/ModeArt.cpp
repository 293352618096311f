/*
 * Paints the medal that shows how far a mode has been taken. ProgressionSprite chooses the colour
 * and hands PaintedSprite a callback that runs PaintProgression on a square canvas. The layers go
 * from back to front, since each shape blends over what is already there. The cache key joins the
 * set's name and the progress, so every such pair has its own sprite.
 */
#include "game/art/ModeArt.h"

#include <string>

#include "game/art/Painter.h"

namespace game::art {

namespace {

constexpr int kSide = 192;
const Color kGold = Color::Hex(0xffc83a);
const Color kGoldRim = Color::Hex(0xb86e00);
const Color kEmptyStar = Color::Hex(0x000000, 0.18f);

void PaintStar(Painter& p, Vec2 centre, float size, bool earned) {
  if (earned) {
    p.Star(centre + Vec2(0, -2), size + 4, (size + 4) * 0.45f, 90, kGoldRim);
    p.Star(centre, size, size * 0.45f, 90, kGold);
  } else {
    p.Star(centre, size, size * 0.45f, 90, kEmptyStar);
  }
}

void PaintCrown(Painter& p, Vec2 base, float width) {
  float w = width * 0.5f, h = width * 0.45f;
  std::vector<Vec2> crown = {base + Vec2(-w, 0),        base + Vec2(w, 0),
                             base + Vec2(w, h),         base + Vec2(w * 0.5f, h * 0.45f),
                             base + Vec2(0, h * 1.05f), base + Vec2(-w * 0.5f, h * 0.45f),
                             base + Vec2(-w, h)};
  std::vector<Vec2> rim;
  // Scaling about the base leaves the bottom edge at the same height, because the base lies on it;
  // the shift by -3 is what makes the rim show there too.
  for (Vec2 v : crown) rim.push_back(base + (v - base) * 1.12f + Vec2(0, -3));
  p.Polygon(rim, kGoldRim);
  p.Polygon(crown, kGold);
  // The middle tip is 5 percent taller, so its jewel sits higher; comparing x with 0 is exact
  // because the list holds a literal zero.
  for (float x : {-w, 0.0f, w}) p.Disc(base + Vec2(x, x == 0 ? h * 1.05f : h), width * 0.07f, Color::Hex(0xff4d6d));
}

void PaintProgression(Painter& p, Color goal, Progress progress) {
  Vec2 c(kSide * 0.5f, kSide * 0.56f);
  float r = kSide * 0.36f;
  p.Disc(c + Vec2(0, -4), r + 6, Darker(goal, 0.45f));
  p.Disc(c, r + 6, Darker(goal, 0.25f));
  p.Disc(c, r, progress == Progress::Plain ? Lighter(goal, 0.45f) : goal);
  p.Ellipse(c + Vec2(-r * 0.35f, r * 0.45f), Vec2(r * 0.35f, r * 0.16f), Color::White().WithAlpha(0.45f), 25);
  // A face, so the medal reads as the mode's character.
  Color ink = Luminance(goal) > 0.6f ? Color::Hex(0x3b2a3a) : Color::White();
  p.Disc(c + Vec2(-r * 0.3f, r * 0.05f), r * 0.1f, ink);
  p.Disc(c + Vec2(r * 0.3f, r * 0.05f), r * 0.1f, ink);
  p.Arc(c + Vec2(0, -r * 0.12f), r * 0.25f, 200, 340, r * 0.07f, ink);
  if (progress == Progress::Boss) PaintCrown(p, c + Vec2(0, r * 0.72f), r * 1.1f);
  float starY = kSide * 0.13f;
  PaintStar(p, Vec2(kSide * 0.36f, starY), kSide * 0.11f, progress != Progress::Plain);
  PaintStar(p, Vec2(kSide * 0.64f, starY), kSide * 0.11f, progress == Progress::Boss);
}

}  // namespace

std::shared_ptr<engine::Sprite> ProgressionSprite(ArtCache& art, const PieceSetContent& set, Progress progress) {
  // Indexed by the value of Progress, so the order must match the enum and a new state needs a
  // name here.
  static const char* kNames[] = {"plain", "passed", "boss"};
  std::string name = "progression_" + set.name + "_" + kNames[static_cast<int>(progress)];
  // A palette of ten colours or fewer has no eleventh entry and gets a fixed colour. The paint
  // callback copies the colour and the progress because the sprite's texture keeps it after this
  // call.
  return art.Get<engine::Sprite>(name, [&] {
    // The medal wears the colour of the eleventh size, whose merge passes the mode.
    Color goal = set.palette.size() > 10 ? set.palette[10] : Color::Hex(0xf6c177);
    return PaintedSprite(name, kSide, kSide, 1.0f, [goal, progress](Painter& p) { PaintProgression(p, goal, progress); });
  });
}

}  // namespace game::art

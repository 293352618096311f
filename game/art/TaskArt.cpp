/*
 * Supplies the sprite for a task's icon. TaskIconSprite either passes the request on to the
 * interface icons, so both uses share one cached picture, or picks one of four local painters and
 * a name. The name forms the cache key, and the chosen painter runs inside the callback that gives
 * the texture its pixels. The painters draw back to front in a square of pixels with y upwards.
 */
#include "game/art/TaskArt.h"

#include <string>

#include "game/art/Painter.h"
#include "game/art/UiArt.h"

namespace game::art {

namespace {

// Side of the square in pixels and also its pixels per unit, which makes a finished icon one unit
// wide.
constexpr int kSide = 128;
const Color kGold = Color::Hex(0xffc83a);
const Color kGoldRim = Color::Hex(0xb86e00);
const Color kShine = Color::White().WithAlpha(0.6f);

void PaintPlay(Painter& p) {
  Vec2 c(64);
  p.Disc(c + Vec2(0, -3), 58, Color::Hex(0x2b8a3e));
  p.Disc(c, 58, Color::Hex(0x3fa34d));
  p.Disc(c, 50, Color::Hex(0x58b368));
  p.Polygon({c + Vec2(-16, -26), c + Vec2(28, 0), c + Vec2(-16, 26)}, Color::White());
  p.Ellipse(c + Vec2(-24, 28), Vec2(13, 6), kShine, 35);
}

void PaintStar(Painter& p) {
  Vec2 c(64, 62);
  p.Star(c + Vec2(0, -4), 62, 28, 90, kGoldRim);
  p.Star(c, 58, 26, 90, kGold);
  p.Ellipse(c + Vec2(-10, 16), Vec2(10, 5), kShine, 30);
}

void PaintCrown(Painter& p) {
  Vec2 base(64, 30);
  float w = 52, h = 62;
  std::vector<Vec2> crown = {base + Vec2(-w, 0),        base + Vec2(w, 0),
                             base + Vec2(w, h),         base + Vec2(w * 0.5f, h * 0.45f),
                             base + Vec2(0, h * 1.05f), base + Vec2(-w * 0.5f, h * 0.45f),
                             base + Vec2(-w, h)};
  std::vector<Vec2> rim;
  // Grown by a tenth about the middle of the base and lowered by 4, so more rim shows below than
  // above. The left tip at (12, 92) gets its rim corner at (6.8, 94.2).
  for (Vec2 v : crown) rim.push_back(base + (v - base) * 1.1f + Vec2(0, -4));
  p.Polygon(rim, kGoldRim);
  p.Polygon(crown, kGold);
  p.RoundedRect(base + Vec2(-w, -10), base + Vec2(w, 8), 5, kGoldRim);
  for (float x : {-w, 0.0f, w}) p.Disc(base + Vec2(x, x == 0 ? h * 1.05f : h), 9, Color::Hex(0xff4d6d));
  p.Disc(base + Vec2(0, 22), 8, Color::Hex(0x4dabf7));
}

void PaintTrophy(Painter& p) {
  // A cup on a stem and a plinth, with handles either side.
  for (float side : {-1.0f, 1.0f}) p.Ring(Vec2(64 + side * 38, 84), 17, 8, kGoldRim);
  p.Polygon({{26, 112}, {102, 112}, {90, 62}, {38, 62}}, kGoldRim);
  p.Disc(Vec2(64, 66), 26, kGoldRim);
  p.Polygon({{31, 108}, {97, 108}, {86, 64}, {42, 64}}, kGold);
  // Two higher and 4 smaller in radius than the disc behind, leaving 6 pixels of rim under the
  // bowl.
  p.Disc(Vec2(64, 68), 22, kGold);
  p.RoundedRect(Vec2(56, 28), Vec2(72, 50), 3, kGoldRim);
  p.RoundedRect(Vec2(36, 10), Vec2(92, 30), 6, Color::Hex(0x7a4a1e));
  p.RoundedRect(Vec2(40, 14), Vec2(88, 26), 4, Color::Hex(0xc8813a));
  p.Ellipse(Vec2(48, 92), Vec2(6, 12), kShine, -10);
}

}  // namespace

std::shared_ptr<engine::Sprite> TaskIconSprite(ArtCache& art, TaskIcon icon) {
  // Stays null for the icons that return early. A new enumerator must return or set both values,
  // because the texture's callback calls this pointer.
  void (*paint)(Painter&) = nullptr;
  std::string name;
  switch (icon) {
    case TaskIcon::Coin: return IconSprite(art, Icon::Coin);
    case TaskIcon::Puzzle: return IconSprite(art, Icon::Puzzle);
    case TaskIcon::Shake: return IconSprite(art, Icon::Shake);
    case TaskIcon::Revive: return IconSprite(art, Icon::Revive);
    case TaskIcon::Hammer: return IconSprite(art, Icon::Hammer);
    case TaskIcon::Play: paint = PaintPlay; name = "play"; break;
    case TaskIcon::Star: paint = PaintStar; name = "star"; break;
    case TaskIcon::Crown: paint = PaintCrown; name = "crown"; break;
    case TaskIcon::Trophy: paint = PaintTrophy; name = "trophy"; break;
  }
  return art.Get<engine::Sprite>("task/" + name, [paint, name] {
    auto texture = std::make_shared<engine::Texture>("task/" + name, kSide, kSide, [paint] {
      Painter p(kSide, kSide);
      paint(p);
      return p.Bytes();
    });
    return std::make_shared<engine::Sprite>("task/" + name, texture, static_cast<float>(kSide));
  });
}

}  // namespace game::art

/*
 * Paints the interface's icons, booster faces, panels and buttons, and keeps them in the given
 * cache. A public function turns its arguments into a key, and when that key is new a Make
 * function wraps the drawing in a callback for the texture. Icons are drawn in a fixed square, and
 * the booster face draws the same icons on a scratch painter and copies them onto its badge.
 * Panels and buttons share one routine that works at the size they are shown, with a lip added for
 * buttons.
 */
#include "game/art/UiArt.h"

#include <string>

#include "game/art/Painter.h"

namespace game::art {

namespace {

constexpr int kIconSide = 128;
// Panels are painted at up to this many pixels per canvas unit (canvases are 1080 wide).
constexpr float kPanelPixelsPerUnit = 1.0f;
// Longer side limit in pixels; a larger panel is painted smaller and stretched back through its
// pixels per unit.
constexpr int kLargestPanelSide = 1024;

const Color kInk = Color::Hex(0x3b2a3a);

void PaintCoin(Painter& p) {
  Vec2 c(64);
  p.Disc(c + Vec2(0, -3), 58, Color::Hex(0xb86e00));
  p.Disc(c, 58, Color::Hex(0xe39a0c));
  p.Disc(c, 48, Color::Hex(0xffc83a));
  p.Ring(c, 40, 4, Color::Hex(0xe39a0c));
  p.RoundedRect(c + Vec2(-9, -24), c + Vec2(9, 24), 8, Color::Hex(0xe39a0c));
  p.Ellipse(c + Vec2(-22, 26), Vec2(14, 7), Color::White().WithAlpha(0.7f), 35);
}

void PaintPuzzle(Painter& p) {
  Color fill = Color::Hex(0x9b5de5), rim = Color::Hex(0x5b2a9a);
  // The body is centred on (58, 54), so the two tabs sit at the middle of its top and right edges.
  // Growing the parts by the same 6 pixels gives one rim with no seams inside the piece.
  auto piece = [&](Color color, float grow) {
    p.RoundedRect(Vec2(22 - grow, 18 - grow), Vec2(94 + grow, 90 + grow), 10 + grow, color);
    p.Disc(Vec2(58, 98), 15 + grow, color);
    p.Disc(Vec2(102, 54), 15 + grow, color);
  };
  piece(rim, 6);
  piece(fill, 0);
  p.Ellipse(Vec2(42, 74), Vec2(12, 6), Color::White().WithAlpha(0.55f), 30);
}

void PaintShake(Painter& p) {
  // The container rocking, with motion strokes either side.
  Color wood = Color::Hex(0xd08a48), rim = Color::Hex(0x7a4a1e);
  p.RoundedRect(Vec2(30, 20), Vec2(98, 34), 6, rim);
  p.RoundedRect(Vec2(30, 20), Vec2(42, 96), 6, rim);
  p.RoundedRect(Vec2(86, 20), Vec2(98, 96), 6, rim);
  p.RoundedRect(Vec2(33, 23), Vec2(95, 31), 4, wood);
  p.Disc(Vec2(55, 46), 12, Color::Hex(0xff6b6b));
  p.Disc(Vec2(74, 48), 10, Color::Hex(0x4dabf7));
  p.Disc(Vec2(64, 66), 11, Color::Hex(0xffd43b));
  for (float side : {-1.0f, 1.0f}) {
    float x = 64 + side * 50;
    // Angles count anticlockwise from the right, so -40 to 40 bulges to the right and 140 to 220
    // is its mirror image on the left.
    p.Arc(Vec2(x - side * 14, 60), 22, side > 0 ? -40.0f : 140.0f, side > 0 ? 40.0f : 220.0f, 6, kInk);
    p.Arc(Vec2(x - side * 14, 60), 12, side > 0 ? -40.0f : 140.0f, side > 0 ? 40.0f : 220.0f, 5, kInk);
  }
}

void PaintRevive(Painter& p) {
  Color red = Color::Hex(0xff4d6d), dark = Color::Hex(0xa4133c);
  p.Heart(Vec2(64, 60), 116, dark);
  p.Heart(Vec2(64, 62), 100, red);
  p.RoundedRect(Vec2(57, 38), Vec2(71, 80), 4, Color::White());
  p.RoundedRect(Vec2(43, 52), Vec2(85, 66), 4, Color::White());
  p.Ellipse(Vec2(40, 82), Vec2(10, 6), Color::White().WithAlpha(0.6f), 35);
}

void PaintHammer(Painter& p) {
  Color wood = Color::Hex(0xc8813a), woodDark = Color::Hex(0x7a4a1e), steel = Color::Hex(0x9aa5b1),
        steelDark = Color::Hex(0x4a5561);
  p.Line(Vec2(36, 22), Vec2(78, 78), 20, woodDark);
  p.Line(Vec2(36, 22), Vec2(78, 78), 12, wood);
  std::vector<Vec2> head = {{52, 88}, {84, 56}, {112, 84}, {80, 116}};
  p.Polygon({{46, 88}, {84, 50}, {118, 84}, {80, 122}}, steelDark);
  p.Polygon(head, steel);
  p.Line(Vec2(64, 96), Vec2(92, 68), 5, Color::White().WithAlpha(0.5f));
}

void PaintAvailable(Painter& p) {
  p.Disc(Vec2(64), 58, Color::Hex(0x2b8a3e));
  p.Disc(Vec2(64), 50, Color::Hex(0x51cf66));
  p.Line(Vec2(38, 64), Vec2(56, 44), 14, Color::White());
  p.Line(Vec2(56, 44), Vec2(92, 84), 14, Color::White());
}

void PaintNotAvailable(Painter& p) {
  // A padlock.
  Color body = Color::Hex(0x868e96), dark = Color::Hex(0x495057);
  // The body painted next covers both ends of the shackle, which stop at height 70 while the body
  // reaches 76.
  p.Arc(Vec2(64, 70), 26, 0, 180, 14, dark);
  p.RoundedRect(Vec2(26, 14), Vec2(102, 76), 12, dark);
  p.RoundedRect(Vec2(31, 19), Vec2(97, 71), 9, body);
  p.Disc(Vec2(64, 50), 9, dark);
  p.RoundedRect(Vec2(60, 28), Vec2(68, 48), 3, dark);
}

unsigned Packed(Color c) {
  // Clamping keeps a channel from spilling into its neighbour's byte. A channel of 0.5 becomes
  // 127.5 and rounds to 128; colours that round alike get the same key.
  auto b = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

std::shared_ptr<engine::Sprite> MakePanel(engine::Vec2 size, Color color, float cornerRadius, bool button) {
  // A panel of 2048 by 512 gets a scale of 0.5 and a picture of 1024 by 256. The sprite receives
  // the same scale as pixels per unit, so it still measures 2048 units across.
  float scale = std::min(kPanelPixelsPerUnit, static_cast<float>(kLargestPanelSide) / std::max(size.x, size.y));
  int w = std::max(8, static_cast<int>(std::lround(size.x * scale)));
  int h = std::max(8, static_cast<int>(std::lround(size.y * scale)));
  float radius = cornerRadius * scale;
  auto texture = std::make_shared<engine::Texture>("panel", w, h, [w, h, radius, color, button] {
    Painter p(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    float rim = std::max(2.0f, RimWidth(Vec2(fw, fh)));
    // For a button 100 pixels high the lip is 9, so the rim box spans 9 to 100 and the darker box
    // behind it shows in the lowest 9 pixels.
    float lip = button ? std::max(4.0f, fh * 0.09f) : 0.0f;
    Color dark = Darker(color, 0.4f);
    // A lip under buttons, the rim, then the face with light along its top.
    if (button) p.RoundedRect(Vec2(0), Vec2(fw, fh - lip), radius, Darker(color, 0.5f).WithAlpha(color.a));
    p.RoundedRect(Vec2(0, lip), Vec2(fw, fh), radius, dark.WithAlpha(color.a));
    Vec2 lo(rim, lip + rim), hi(fw - rim, fh - rim);
    // Taking the rim off the radius keeps the border even round the corners, and the floor of 1
    // stops it going negative on nearly square ones.
    p.RoundedRect(lo, hi, std::max(radius - rim, 1.0f), color);
    float band = (hi.y - lo.y) * 0.42f;
    p.RoundedRect(Vec2(lo.x + rim, hi.y - band), Vec2(hi.x - rim, hi.y - rim * 0.6f), std::max(radius - 2 * rim, 1.0f),
                  Lighter(color, 0.45f).WithAlpha(0.35f * color.a));
    return p.Bytes();
  });
  return std::make_shared<engine::Sprite>("panel", texture, scale);
}

// Panel pictures for one size and colour are shared by every element that shows them.
std::shared_ptr<engine::Sprite> Panel(ArtCache& art, engine::Vec2 size, Color color, float cornerRadius, bool button) {
  // Sizes and radius are cut to whole units, so widths of 200.2 and 200.9 share an entry. The
  // prefix keeps a button apart from a panel of equal size, since it has a lip.
  std::string key = (button ? "button/" : "panel/") + std::to_string(static_cast<int>(size.x)) + "x" +
                    std::to_string(static_cast<int>(size.y)) + "/" + std::to_string(Packed(color)) + "/" +
                    std::to_string(static_cast<int>(cornerRadius));
  return art.Get<engine::Sprite>(key, [&] { return MakePanel(size, color, cornerRadius, button); });
}

void PaintIcon(Painter& p, Icon icon) {
  switch (icon) {
    case Icon::Coin: PaintCoin(p); break;
    case Icon::Puzzle: PaintPuzzle(p); break;
    case Icon::Shake: PaintShake(p); break;
    case Icon::Revive: PaintRevive(p); break;
    case Icon::Hammer: PaintHammer(p); break;
    case Icon::Available: PaintAvailable(p); break;
    case Icon::NotAvailable: PaintNotAvailable(p); break;
  }
}

Color BoosterColor(Icon booster) {
  switch (booster) {
    case Icon::Shake: return Color::Hex(0xf28c28);
    case Icon::Hammer: return Color::Hex(0x4a90d9);
    case Icon::Revive: return Color::Hex(0x58b368);
    default: return Color::Hex(0x9b5de5);
  }
}

std::string IconName(Icon icon) {
  // Indexed by the enumerator's value, so the order must match Icon and a new icon needs a name in
  // the same position. The names are also part of the cache keys.
  static const char* const kNames[] = {"coin", "puzzle", "shake", "revive", "hammer", "available", "notAvailable"};
  return kNames[static_cast<int>(icon)];
}

std::shared_ptr<engine::Sprite> MakeIcon(Icon icon) {
  std::string name = IconName(icon);
  auto texture = std::make_shared<engine::Texture>(name, kIconSide, kIconSide, [icon] {
    Painter p(kIconSide, kIconSide);
    PaintIcon(p, icon);
    return p.Bytes();
  });
  return std::make_shared<engine::Sprite>(name, texture, static_cast<float>(kIconSide));
}

std::shared_ptr<engine::Sprite> MakeBooster(Icon booster, bool available) {
  constexpr int kSide = 160;
  auto texture = std::make_shared<engine::Texture>("booster", kSide, kSide, [booster, available] {
    Painter p(kSide, kSide);
    Vec2 c(kSide / 2.0f);
    Color badge = available ? BoosterColor(booster) : Color::Hex(0xadb5bd);
    p.Disc(c + Vec2(0, -4), 76, Darker(badge, 0.45f));
    p.Disc(c, 76, Darker(badge, 0.25f));
    p.Disc(c, 68, badge);
    p.Ellipse(c + Vec2(0, 34), Vec2(48, 22), Lighter(badge, 0.5f).WithAlpha(0.45f));
    Painter icon(kIconSide, kIconSide);
    PaintIcon(icon, booster);
    // The icon square shrinks to about 105 of the badge's 160 pixels, and out of stock it is drawn
    // at 0.15 instead of 1 so that the padlock stands out.
    p.Draw(icon, c, 0.82f, available ? 1.0f : 0.15f);
    if (!available) {
      Painter lock(kIconSide, kIconSide);
      PaintNotAvailable(lock);
      p.Disc(c + Vec2(46, -46), 30, Color::White());
      p.Draw(lock, c + Vec2(46, -46), 0.38f);
    }
    return p.Bytes();
  });
  return std::make_shared<engine::Sprite>("booster", texture, static_cast<float>(kSide));
}

}  // namespace

std::shared_ptr<engine::Sprite> IconSprite(ArtCache& art, Icon icon) {
  return art.Get<engine::Sprite>("icon/" + IconName(icon), [icon] { return MakeIcon(icon); });
}

std::shared_ptr<engine::Sprite> BoosterSprite(ArtCache& art, Icon booster, bool available) {
  std::string key = "booster/" + IconName(booster) + (available ? "/available" : "/out");
  return art.Get<engine::Sprite>(key, [=] { return MakeBooster(booster, available); });
}

// Works in whatever unit the size is given in: 600 by 400 gives 18. MakePanel calls it with pixels
// and raises the result to at least 2.
float RimWidth(engine::Vec2 size) { return std::min(size.x, size.y) * 0.045f; }

std::shared_ptr<engine::Sprite> PanelSprite(ArtCache& art, engine::Vec2 size, Color color, float cornerRadius) {
  return Panel(art, size, color, cornerRadius, false);
}

std::shared_ptr<engine::Sprite> ButtonSprite(ArtCache& art, engine::Vec2 size, Color color) {
  // The radius follows the shorter side, so a button of 300 by 100 gets corners of 30.
  return Panel(art, size, color, std::min(size.x, size.y) * 0.3f, true);
}

}  // namespace game::art

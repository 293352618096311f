/*
 * Builds three small pictures: a two-tone disc, a plain white square and a gripping glove. A call
 * looks its picture up by key in the given cache and hands over a callback that builds it when it
 * is missing. The disc and the glove are drawn through a Painter, later shapes covering earlier
 * ones, while the square fills its pixels directly.
 */
#include "game/art/Sprites.h"

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/art/Painter.h"

namespace game {

using engine::Color;
using engine::Vec2;

std::shared_ptr<engine::Sprite> DiscSprite(art::ArtCache& art, const std::string& name, Color color, float diameter) {
  std::string key = "disc/" + name + "/" + std::to_string(color.r) + "," + std::to_string(color.g) + "," +
                    std::to_string(color.b) + "," + std::to_string(color.a) + "/" + std::to_string(diameter);
  return art.Get<engine::Sprite>(key, [&] {
    return art::PaintedSprite(name, 64, 64, diameter, [color](art::Painter& painter) {
      Vec2 c(painter.width() * 0.5f);
      float r = painter.width() * 0.5f - 1;
      painter.Disc(c, r, art::Darker(color, 0.3f));
      // The face is smaller and moved up and left, so the dark disc shows widest at the lower
      // right. With r at 31 the face has a radius of 26.04, and the visible edge runs from about
      // 2.3 to 7.6 pixels.
      painter.Disc(c + Vec2(-0.06f * r, 0.06f * r), r * 0.84f, color);
    });
  });
}

std::shared_ptr<engine::Sprite> BlockSprite(art::ArtCache& art) {
  return art.Get<engine::Sprite>("block", [] {
    auto texture = std::make_shared<engine::Texture>("block", 4, 4);
    // Four pixels a side at 4 pixels per unit make one world unit; 64 bytes of 255 are opaque
    // white, ready for tinting.
    texture->SetPixels(std::vector<std::uint8_t>(4 * 4 * 4, 255));
    return std::make_shared<engine::Sprite>("block", texture, 4.0f);
  });
}

std::shared_ptr<engine::Sprite> HandSprite(art::ArtCache& art, Color color, float width) {
  std::string key = "hand/" + std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) +
                    "/" + std::to_string(width);
  return art.Get<engine::Sprite>(key, [&] {
    return art::PaintedSprite("hand", 96, 128, width, [color](art::Painter& p) {
      const Color outline = art::Darker(color, 0.45f), shade = art::Darker(color, 0.15f);
      const Color cuff = Color::Hex(0xf4f1ea), cuffLine = Color::Hex(0x9a8f80);
      // Every part twice: grown in the outline colour, then filled, so the glove reads as one shape.
      auto palm = [&](float grow, Color c) { p.RoundedRect(Vec2(20 - grow, 44 - grow), Vec2(76 + grow, 98 + grow), 16 + grow, c); };
      // Fingers reach up to 60 while the palm starts at 44, so the palm, filled last, hides their
      // upper ends.
      auto finger = [&](float x, float bottom, float grow, Color c) {
        p.RoundedRect(Vec2(x - 7 - grow, bottom - grow), Vec2(x + 7 + grow, 60 + grow), 7 + grow, c);
      };
      auto thumb = [&](float grow, Color c) { p.Ellipse(Vec2(78, 70), Vec2(10 + grow, 20 + grow), c, -28); };
      const float xs[] = {28, 43, 58, 72}, bottoms[] = {16, 8, 10, 20};
      thumb(3, outline);
      for (int i = 0; i < 4; ++i) finger(xs[i], bottoms[i], 3, outline);
      palm(3, outline);
      thumb(0, color);
      for (int i = 0; i < 4; ++i) finger(xs[i], bottoms[i], 0, color);
      palm(0, color);
      // The creases between the fingers and a soft light on the back of the hand.
      for (int i = 0; i < 3; ++i) p.Line(Vec2((xs[i] + xs[i + 1]) / 2, 30), Vec2((xs[i] + xs[i + 1]) / 2, 52), 2, shade);
      p.Ellipse(Vec2(40, 80), Vec2(12, 7), art::Lighter(color, 0.45f).WithAlpha(0.7f), 20);
      // The cuff the hand comes out of.
      p.RoundedRect(Vec2(14, 94), Vec2(82, 126), 8, cuffLine);
      p.RoundedRect(Vec2(17, 97), Vec2(79, 123), 6, cuff);
    });
  });
}

}  // namespace game

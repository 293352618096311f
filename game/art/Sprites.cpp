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
      painter.Disc(c + Vec2(-0.06f * r, 0.06f * r), r * 0.84f, color);
    });
  });
}

std::shared_ptr<engine::Sprite> BlockSprite(art::ArtCache& art) {
  return art.Get<engine::Sprite>("block", [] {
    auto texture = std::make_shared<engine::Texture>("block", 4, 4);
    texture->SetPixels(std::vector<std::uint8_t>(4 * 4 * 4, 255));
    return std::make_shared<engine::Sprite>("block", texture, 4.0f);
  });
}

}  // namespace game

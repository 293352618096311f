#pragma once
// Pictures drawn at start from the content's descriptions: piece bodies, eyes, limbs, the
// container's blocks and the reward icons. No image files are needed.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
}

namespace game {

enum class EyeLook { Open, Blink, Dizzy };

// A piece of `diameter` world units; flat pieces carry their open eyes in the picture.
std::shared_ptr<engine::Sprite> PieceBodySprite(const std::string& name, engine::Color color, bool is3D,
                                                const std::string& eyeStyle, float diameter);
// The eyes of a piece, centred where they sit on its face. `patch` lays them on a spot of the
// body's colour so they cover the eyes drawn in the body.
std::shared_ptr<engine::Sprite> EyesSprite(const std::string& name, engine::Color bodyColor, const std::string& eyeStyle,
                                           EyeLook look, bool patch, float diameter);
// Where the eyes sit, as a fraction of the piece's radius above its centre.
inline constexpr float kEyeHeight = 0.15f;
// A shaded disc (limbs of 3D pieces, icons).
std::shared_ptr<engine::Sprite> DiscSprite(const std::string& name, engine::Color color, float diameter);
// One world unit square of white; tinted and scaled into blocks.
std::shared_ptr<engine::Sprite> BlockSprite();
std::shared_ptr<engine::Sprite> CoinIconSprite();
std::shared_ptr<engine::Sprite> PuzzleIconSprite();

}  // namespace game

#pragma once
// The pieces' looks, painted at start from their set's description (palette, eye style) and
// their size. Every size has its own topper (sprout, ears, bow, horns, crown...), body pattern
// and mouth, so sizes stay apart at a glance even where a palette's neighbours are close.
// Pictures are made once per set, size and scale and then shared through the given cache.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "game/art/ArtCache.h"
#include "game/content/GameContent.h"
#include "game/core/GameTypes.h"

namespace game::art {

enum class Eyes { Open, Blink, Dizzy };

// Sprites are drawn around the piece's centre; toppers reach past the body's circle.
// A flat piece with its open eyes; for 3D sets the same character as a picture (icons, the
// next-piece display). `diameter` is the body's width in world units.
std::shared_ptr<engine::Sprite> PieceSprite(ArtCache& art, const PieceSetContent& set, FruitType size, float diameter);
// The eyes alone. With `patch` they sit on a painted patch of the body that hides the open
// eyes of PieceSprite under them. For 3D pieces they are placed on the front of the ball.
std::shared_ptr<engine::Sprite> EyesSprite(ArtCache& art, const PieceSetContent& set, FruitType size, Eyes eyes,
                                           bool patch, float diameter);
// 3D pieces: the ball's surface (pattern, mouth and cheeks on the side facing the camera; the
// eyes are sprites so they can blink) and the hinged limbs.
// 3D pieces: what sits on top (sprout, bow, crown...), alone, to stand in front of the ball; null
// for sizes whose limbs are their ears.
std::shared_ptr<engine::Sprite> TopperSprite(ArtCache& art, const PieceSetContent& set, FruitType size, float diameter);
std::shared_ptr<engine::Material> PieceMaterial(ArtCache& art, const PieceSetContent& set, FruitType size);
std::shared_ptr<engine::Material> LimbMaterial(const PieceSetContent& set, FruitType size);

}  // namespace game::art

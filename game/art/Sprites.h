#pragma once
// Small pictures the scene assembly needs beside the generated art: shaded discs (limbs,
// markers) and the white block that walls and bars are tinted from.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/art/ArtCache.h"

namespace game {

// A shaded disc of `diameter` world units, painted on first draw and kept in `art`.
std::shared_ptr<engine::Sprite> DiscSprite(art::ArtCache& art, const std::string& name, engine::Color color, float diameter);
// One world unit square of white, kept in `art`; tinted and scaled into blocks.
std::shared_ptr<engine::Sprite> BlockSprite(art::ArtCache& art);
// The dropper's hand: a cartoon glove of `color` gripping downwards, `width` world units wide.
std::shared_ptr<engine::Sprite> HandSprite(art::ArtCache& art, engine::Color color, float width);

}  // namespace game

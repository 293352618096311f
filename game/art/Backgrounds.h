#pragma once
// The tiling pictures behind the container, one per piece set, and the materials that draw the
// background: the tiled one of the modes and the two-colour gradient.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/art/ArtCache.h"
#include "game/content/GameContent.h"

namespace game::art {

// A seamless tile of soft motifs in the set's colours (flowers, bubbles, stars...), kept in `art`.
std::shared_ptr<engine::Texture> BackgroundTexture(ArtCache& art, const PieceSetContent& set);
// Behind modes without a picture of their own.
std::shared_ptr<engine::Texture> DefaultBackgroundTexture(ArtCache& art);
// "_Texture2D" tiled "_Scale" times per world unit.
std::shared_ptr<engine::Material> BackgroundMaterial(std::shared_ptr<engine::Texture> texture, float scale);
// "_TopColor" and "_BotomColor".
std::shared_ptr<engine::Material> GradientMaterial(engine::Color top, engine::Color bottom);

}  // namespace game::art

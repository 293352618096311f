#pragma once
// The build world's pictures, painted the first time they are shown: the objects the player
// reveals, the place behind each area's objects, the small creatures that move about a place,
// and the build world's own buttons. The objects and places are painted once per area, for the
// area's template; the buttons are kept in the given cache.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/art/ArtCache.h"
#include "game/content/WorldContent.h"

namespace game::art {

// The place behind an area's objects covers this rectangle of the area, in world units.
inline constexpr float kPlaceLeft = -6.0f;
inline constexpr float kPlaceRight = 6.0f;
inline constexpr float kPlaceBottom = -5.0f;
inline constexpr float kPlaceTop = 8.5f;

// An object `width` world units wide, its foot at the middle of the picture's bottom edge.
std::shared_ptr<engine::Sprite> WorldObjectSprite(WorldShape shape, float width);
// Height over width of an object's picture.
float WorldObjectAspect(WorldShape shape);

// What a place looks like behind its objects: ground, walls, furniture of the place, over the
// sky (the scene's background gradient shows through where the picture is clear).
std::shared_ptr<engine::Sprite> WorldPlaceSprite(WorldPlace place);

// A small creature or light of a place that moves about on its own.
struct PlaceDecoration {
  std::shared_ptr<engine::Sprite> sprite;
  engine::Vec2 position;
  WorldMotion motion;
};
std::vector<PlaceDecoration> WorldPlaceDecorations(WorldPlace place);

enum class WorldIcon { Build, Back, Previous, Next, Plus };
std::shared_ptr<engine::Sprite> WorldIconSprite(ArtCache& art, WorldIcon icon);
// A soft band that is clear at its top and solid at its bottom, tinted by whoever shows it.
std::shared_ptr<engine::Sprite> FadeBandSprite(ArtCache& art);
// The ribbon the area's name sits on.
std::shared_ptr<engine::Sprite> RibbonSprite(ArtCache& art, engine::Vec2 size);

}  // namespace game::art

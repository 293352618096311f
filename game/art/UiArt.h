#pragma once
// Pictures of the interface, painted when first shown: the icons, rounded panels and buttons.
// Panels and buttons are painted for the size they are shown at, so their corners stay round.
// Each is kept in the given cache and shared by every element that shows it.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/art/ArtCache.h"

namespace game::art {

enum class Icon { Coin, Puzzle, Shake, Revive, Hammer, Available, NotAvailable };

std::shared_ptr<engine::Sprite> IconSprite(ArtCache& art, Icon icon);
// A booster's button face (shake, hammer, revive): its icon on a round badge of its colour, or,
// when none is in stock, greyed with a padlock.
std::shared_ptr<engine::Sprite> BoosterSprite(ArtCache& art, Icon booster, bool available);
// A panel of `size` canvas units: the fill, a darker rim and a soft light along the top.
std::shared_ptr<engine::Sprite> PanelSprite(ArtCache& art, engine::Vec2 size, engine::Color color, float cornerRadius = 36);
// How wide the rim of a panel or button of `size` is, in the same units: what a panel holds
// stands inside it.
float RimWidth(engine::Vec2 size);
// A button: a panel standing on a darker lip, so it reads as pressable.
std::shared_ptr<engine::Sprite> ButtonSprite(ArtCache& art, engine::Vec2 size, engine::Color color);

}  // namespace game::art

#pragma once
// The icons of the tasks: the wallet's and the boosters' own icons, and a play button, a star,
// a crown and a trophy for matches, scores, bosses and completed tasks. Each is kept in the
// given cache and shared by every task that shows it.
#include <memory>

#include "engine/render/Sprite.h"
#include "game/art/ArtCache.h"
#include "game/content/TaskContent.h"

namespace game::art {

std::shared_ptr<engine::Sprite> TaskIconSprite(ArtCache& art, TaskIcon icon);

}  // namespace game::art

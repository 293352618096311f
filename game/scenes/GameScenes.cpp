#include "game/scenes/GameScenes.h"

namespace game {

void RegisterScenes(engine::SceneManager&) {}

}  // namespace game

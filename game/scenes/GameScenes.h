#pragma once
// The game's scenes, registered with the engine by build index and name.
#include "engine/core/Scene.h"

namespace game {

void RegisterScenes(engine::SceneManager& scenes);

}  // namespace game

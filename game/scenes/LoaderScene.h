#pragma once
// The loader scene (build index 0): the persistent MainMenu object with the background music,
// the loading panel that covers the game scene while it loads, and the cover of the faded
// changes between scenes.
#include "engine/core/Scene.h"
#include "game/core/SceneIds.h"
#include "game/scenes/ShellAssets.h"

namespace game {

void BuildLoaderScene(engine::Scene& scene, const ShellAssets& shell);

}  // namespace game

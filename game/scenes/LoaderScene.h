#pragma once
// The loader scene (build index 0): the persistent MainMenu object with the background music,
// the loading panel that covers the game scene while it loads, and the cover of the faded
// changes between scenes.
#include "engine/core/Scene.h"
#include "game/scenes/ShellAssets.h"

namespace game {

inline constexpr int kLoaderSceneIndex = 0;
inline constexpr const char* kLoaderSceneName = "Loader";

void BuildLoaderScene(engine::Scene& scene, const ShellAssets& shell);

}  // namespace game

#pragma once
// The loader scene (build index 0): the persistent MainMenu object with the background music,
// the loading panel that covers the game scene while it loads, and the cover of the faded
// changes between scenes.
#include <memory>

#include "engine/core/Scene.h"
#include "game/scenes/ShellContent.h"

namespace engine {
class AudioClip;
}

namespace game {

inline constexpr int kLoaderSceneIndex = 0;
inline constexpr const char* kLoaderSceneName = "Loader";

void BuildLoaderScene(engine::Scene& scene, const ShellContent& shell, std::shared_ptr<const engine::AudioClip> music);

}  // namespace game

#pragma once
// The game's scenes, registered with the engine by build index and name.
#include <string>

#include "engine/core/Scene.h"

namespace game {

// Reads the content and registers the scenes built from it. False, with a message naming the
// file, the JSON path and the reason, when the content cannot be used.
bool RegisterScenes(engine::SceneManager& scenes, std::string& error);

}  // namespace game

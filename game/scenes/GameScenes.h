#pragma once
// The game's scenes, registered with the engine by build index and name.
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace game {

struct GameAssets;
struct ShellAssets;
struct TaskAssets;

// Reads the content and registers the scenes built from it. False, with a message naming the
// file, the JSON path and the reason, when the content cannot be used.
bool RegisterScenes(engine::SceneManager& scenes, std::string& error);
// The loader scene and the game scene with its screens and tasks, built from content already read.
void RegisterScenes(engine::SceneManager& scenes, std::shared_ptr<const GameAssets> assets,
                    std::shared_ptr<const ShellAssets> shell, std::shared_ptr<const TaskAssets> tasks);

}  // namespace game

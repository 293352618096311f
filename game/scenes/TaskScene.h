#pragma once
// The tasks' part of the game scene: the task store with the tasks of the content, the place on
// the canvas where a completed task shows its notification, and the reports of the scene's
// controls (Coin). What it is built from is made once and reused by every load of the scene.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/art/ArtCache.h"
#include "game/content/TaskContent.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"

namespace engine {
class Sprite;
}

namespace game {

// The task ids the game reports: the score's matches and points, overall and per mode index, the
// wallet's coins, the match's boosters and revives, the modes' bosses, the store's own count of
// completed tasks, and the Play button's "any" through Coin, which reaches 1 at most.
std::vector<ReportedTaskId> ReportedTaskIds(int modeCount);

struct TaskAssets {
  // The icons and the card are painted into `art`, the game's assets' cache.
  TaskAssets(std::vector<TaskContent> loaded, art::ArtCache& art);
  TaskAssets(const TaskAssets&) = delete;
  TaskAssets& operator=(const TaskAssets&) = delete;

  std::vector<TaskContent> tasks;
  std::map<TaskIcon, std::shared_ptr<engine::Sprite>> icons;
  // A card with the task's icon, title and description, which removes itself after a moment.
  std::unique_ptr<engine::GameObject> notification;
};

void BuildTaskStore(engine::Scene& scene, const GameField& field, const GameScreens& screens, const TaskAssets& assets);

}  // namespace game

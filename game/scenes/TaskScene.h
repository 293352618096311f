#pragma once
// The tasks' part of the game scene: the task store with the tasks of the content, the place on
// the canvas where a completed task shows its notification, the reports of the scene's controls
// (Coin), the period timer and the tasks panel's rows with the red marker on the menu's button. What it is built from is made once and reused by every load of the scene.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/art/ArtCache.h"
#include "game/content/TaskContent.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PanelBuilder.h"

namespace engine {
class Sprite;
}

namespace game {

// The task ids the game reports: the score's matches and points, overall and per mode index, the
// wallet's coins, the match's boosters and revives, the modes' bosses, the store's own count of
// completed tasks, and the Play button's "any" through Coin, which reaches 1 at most.
std::vector<ReportedTaskId> ReportedTaskIds(int modeCount);

// The card a completed task shows: its size. Over a panel it stands near the top of the canvas;
// while the match shows, the top belongs to the score and the dropper, and the card goes over
// the field below the red line, or beside the container on a landscape screen.
inline constexpr engine::Vec2 kTaskCardSize(860, 150);

struct TaskAssets {
  // The icons and the card are painted into `art`, the game's assets' cache.
  TaskAssets(std::vector<TaskContent> loaded, art::ArtCache& art);
  TaskAssets(const TaskAssets&) = delete;
  TaskAssets& operator=(const TaskAssets&) = delete;

  std::vector<TaskContent> tasks;
  std::map<TaskIcon, std::shared_ptr<engine::Sprite>> icons;
  // A card with the task's icon, title and description, which removes itself after a moment.
  std::unique_ptr<engine::GameObject> notification;
  // One row of the tasks panel, with the parts the panel fills in by name.
  std::unique_ptr<engine::GameObject> row;
  std::shared_ptr<engine::Sprite> rowNormal;
  std::shared_ptr<engine::Sprite> rowCollect;
  // The marker on the menu's Tasks button while a reward waits.
  std::shared_ptr<engine::Sprite> redDot;
  // The coin reward copied for each claim.
  std::unique_ptr<engine::GameObject> claimReward;
};

// The tasks panel: a card with the time left in the period, the count of completed tasks and a
// scrolled list of rows, and its way back to the menu.
TasksScreen BuildTasksPanel(PanelBuilder& b);

void BuildTaskStore(engine::Scene& scene, const GameField& field, const GameScreens& screens, const TaskAssets& assets);

}  // namespace game

#pragma once
// The screens of the game scene, added to the field that BuildGameScene assembled: the event
// system, the panels of every UIPanels value with the HUD and the failure panel, the cover of
// the scene-entry and scene-exit fades, and the boosters' scene objects. Buttons call the
// game's actions by name.
#include "engine/core/Scene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/ShellAssets.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UIManager;

struct MainMenuScreen {
  engine::GameObject* panel;
  engine::Text* bestScore;
  engine::GameObject* modesButton;
  engine::GameObject* tasksButton;
};

// The tasks panel: the time left in the period, the count of completed tasks, and the scrolled
// list the rows are built into.
struct TasksScreen {
  engine::GameObject* panel;
  engine::Text* timeLeft;
  engine::Text* summary;
  engine::RectTransform* list;
};

// The panel shown during a match.
struct HudScreen {
  engine::GameObject* panel;
  engine::Text* score;
};

// The card of the failure panel, with the match's score and the best one.
struct FailedScreen {
  engine::GameObject* card;
  engine::Text* score;
  engine::Text* bestScore;
};

// The full-screen objects above every panel, which stay over the whole screen.
struct Covers {
  engine::GameObject* stopTouch;
  engine::GameObject* fadeStart;
  // The panels' shades, which cover the whole screen even where a notch cuts the safe area.
  std::vector<engine::RectTransform*> backdrops;
};

// What the screens hold for the builders after them.
struct GameScreens {
  UIManager* controller;
  MainMenuScreen mainMenu;
  TasksScreen tasks;
  HudScreen hud;
  FailedScreen failed;
  engine::Text* gameOverScore;
  engine::GameObject* modesCard;
  Covers covers;
  // The table under the container, shown by the 3D presentation, which the shake dips.
  engine::GameObject* table;
};

GameScreens BuildGamePanels(engine::Scene& scene, const GameField& field, const GameAssets& assets,
                            const ShellAssets& shell);

}  // namespace game

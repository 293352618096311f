#pragma once
// The screens of the game scene, added to the scene that BuildGameScene assembled: the event
// system, the panels of every UIPanels value with the HUD and the failure panel, the cover of
// the scene-entry and scene-exit fades, and the boosters' scene objects. Buttons call the
// game's actions by name.
#include "engine/core/Scene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/ShellAssets.h"

namespace game {

void BuildGamePanels(engine::Scene& scene, const GameAssets& assets, const ShellAssets& shell);
// The panel controller fades the in-match progress displays (the mode's medal, the custom set's
// pill), once the modes' presentation has put them in the scene.
void BuildProgressDisplays(engine::Scene& scene);

}  // namespace game

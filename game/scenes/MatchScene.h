#pragma once
// The match's own part of the game scene, added once the panels exist: game-over detection on
// the content's line, the score on the panels' labels, the wallet with its counters and
// booster buttons, the ad manager and the audio switches it mutes.
#include "engine/core/Scene.h"
#include "game/content/ShellContent.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"

namespace game {

// The web portal's bridge, built before everything else in the scene so that the portal
// edition's start mode is stored before the field, the score and the modes read it.
void BuildPortalBridge(engine::Scene& scene, const ShellContent& shell);

class GameoverManager;

// What the effects after it watch.
struct MatchManagers {
  GameoverManager* detection;
};

MatchManagers BuildMatchManagers(engine::Scene& scene, const GameField& field, const GameScreens& screens,
                                 const GameAssets& assets);

}  // namespace game

#pragma once
// The match's own part of the game scene, added once the panels exist: game-over detection on
// the content's line, the score on the panels' labels, the wallet with its counters and
// booster buttons, the ad manager and the audio switches it mutes.
#include "engine/core/Scene.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"

namespace game {

void BuildMatchManagers(engine::Scene& scene, const GameField& field, const GameScreens& screens,
                        const GameAssets& assets);

}  // namespace game

#pragma once
// The game scene's effects, added last: how merges look (squashing copies, bursts, floating
// points, the jolt of a big merge, a word for a size reached for the first time) and the warning
// on the game-over line while its timer runs. They only show and sound; nothing of the match
// reads them.
#include "engine/core/Scene.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MatchScene.h"

namespace game {

void BuildMatchEffects(engine::Scene& scene, const GameField& field, const GameScreens& screens,
                       const MatchManagers& match, const GameAssets& assets);

}  // namespace game

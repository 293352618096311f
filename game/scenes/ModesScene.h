#pragma once
// The modes' part of the game scene, added once the field, the panels and the match exist: the mode list with its
// pictures and backgrounds, the mode buttons on the modes panel, the flat and the solid look of the container, the
// camera that frames either presentation, and the safe-area container of the interface.
#include "engine/core/Scene.h"
#include "game/scenes/GameScene.h"

namespace game {

void BuildModesPresentation(engine::Scene& scene, const GameAssets& assets);

}  // namespace game

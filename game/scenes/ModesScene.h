#pragma once
// The modes' part of the game scene, added once the field, the panels and the match exist: the mode list with its
// pictures and backgrounds, the mode buttons on the modes panel, the flat and the solid look of the container, the
// camera that frames either presentation, and the safe-area container of the interface.
#include "engine/core/Scene.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"

namespace game {

// The in-match progress displays: the mode's medal and the custom set's pill.
struct ModeDisplays {
  engine::Image* medal;
  engine::Image* customPill;
};

ModeDisplays BuildModesPresentation(engine::Scene& scene, const GameField& field, const GameScreens& screens,
                                    const GameAssets& assets);
// The panel controller fades the in-match progress displays with the match.
void BuildProgressDisplays(const GameScreens& screens, const ModeDisplays& displays);

}  // namespace game

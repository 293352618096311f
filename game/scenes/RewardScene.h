#pragma once
// The coin rewards of the game scene: on the failure card the end-of-match bonus, which flies by
// itself, and the offer of twice the match's coins for a rewarded ad; and the reward the tasks
// panel copies for each claim. Every reward's coins fly to the wallet's coin display.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/art/ArtCache.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"

namespace game {

// The claim's reward, made once and copied at each claim where the claimed row shows its mark.
std::unique_ptr<engine::GameObject> MakeClaimReward(art::ArtCache& art);

// The double-coins burst's shade joins the panels' shades in `screens`, so it covers the whole screen as they do.
void BuildMatchRewards(engine::Scene& scene, const GameField& field, GameScreens& screens, art::ArtCache& art);

}  // namespace game

#include "game/services/LeaderBoard.h"

#include "engine/core/GameObject.h"

namespace game {

void LeaderBoard::Awake() { engine::ClaimInstance(Instance, this); }

void LeaderBoard::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void LeaderBoard::ReportHighScore(int) {}

}  // namespace game

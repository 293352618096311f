#include "game/match/GameManager.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/field/Fruit.h"
#include "game/tasks/AchievementManager.h"

namespace game {

void GameManager::Awake() {
  reviveOn = false;
  shakeOn = false;
  engine::ClaimInstance(instance, this);
}

void GameManager::Start() {
  canShake = true;
  canHummer = true;
  rewardedReceived = false;
  SetGameState(GameState::Menu);
}

void GameManager::OnDestroy() { engine::ReleaseInstance(instance, this); }

void GameManager::SetGameState(GameState state) {
  gameState = state;
  onGameStateChanged.Raise(state);
}

void GameManager::SetGameState() { SetGameState(GameState::Game); }

void GameManager::SetGameoverState() { SetGameover(); }

void GameManager::SetReviveStateOn() { SetRevive(); }

void GameManager::SetGameover() {
  SetGameState(GameState::Gameover);
  onGameOver.Raise();
  canShake = false;
  canHummer = false;
  reviveOn = false;
}

void GameManager::SetRevive() {
  ReviveLogic();
  SetGameState(GameState::Revive);
  reviveOn = false;
  // Real time, and bound to this object so a scene reload cancels it.
  engine::DelayedCall(0.6f, [this] { BackFromRevive(); }, true).SetTarget(gameObject());
}

void GameManager::ReviveLogic() {
  std::vector<Fruit*> inPlay;
  for (Fruit* f : engine::FindObjectsOfType<Fruit>())
    if (f->canBeMerged) inPlay.push_back(f);

  // Groups in the order of their first member, members in scene order.
  std::vector<FruitType> order;
  std::map<FruitType, std::vector<Fruit*>> groups;
  for (Fruit* f : inPlay) {
    auto& group = groups[f->fruitType];
    if (group.empty()) order.push_back(f->fruitType);
    group.push_back(f);
  }
  for (FruitType type : order) {
    const auto& group = groups[type];
    for (size_t i = 0; i + 1 < group.size(); i += 2) OnFruitPairFound.Raise(group[i], group[i + 1]);
  }
}

void GameManager::BackFromRevive() {
  if (AchievementManager::instance) AchievementManager::instance->PlusProgress("revive", 1);
  canShake = true;
  canHummer = true;
}

}  // namespace game

#include "game/economy/CollectablesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "game/tasks/AchievementManager.h"

namespace game {

void CollectablesManager::Awake() { engine::ClaimInstance(Instance, this); }

void CollectablesManager::Start() {
  LoadData();
  coinsCurrent = 0;
}

void CollectablesManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void CollectablesManager::LoadData() {
  engine::PrefsStore& prefs = engine::Prefs();
  coins = prefs.GetInt(coinsKey, 200);
  coinsCollected = prefs.GetInt(coinsCollectedKey, 200);
  puzzles = prefs.GetInt(puzzleKey, 300);
}

void CollectablesManager::AddCoinsIAP(int coinsToAdd) {
  coins += coinsToAdd;
  coinsCurrent += coinsToAdd;
  coinsCollected += coinsToAdd;
  if (AchievementManager::instance) AchievementManager::instance->PlusProgress("coins", coinsToAdd);
  SaveCoins();
}

void CollectablesManager::AddPuzzles(int puzzlesToAdd) {
  puzzles += puzzlesToAdd;
  SavePuzzle();
}

void CollectablesManager::SaveCoins() {
  engine::Prefs().SetInt(coinsKey, coins);
  engine::Prefs().SetInt(coinsCollectedKey, coinsCollected);
}

void CollectablesManager::SavePuzzle() { engine::Prefs().SetInt(puzzleKey, puzzles); }

}  // namespace game

#include "game/boosters/FreeShakes.h"

#include "game/economy/CollectablesManager.h"

namespace game {

// Without a wallet in the scene there is nowhere to put the gift.

void FreeShakes::AddShakes(int shakes) {
  if (CollectablesManager::Instance) CollectablesManager::Instance->AddShakes(shakes);
}

void FreeShakes::AddRevives(int revives) {
  if (CollectablesManager::Instance) CollectablesManager::Instance->AddRevives(revives);
}

void FreeShakes::AddShakesRevives(int count) {
  CollectablesManager* wallet = CollectablesManager::Instance;
  if (!wallet) return;
  wallet->AddShakes(count);
  wallet->AddRevives(count);
  wallet->AddHummers(count);
}

}  // namespace game
